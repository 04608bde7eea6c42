// The board model's small operations: codes, squares, castling forms, FEN, time texts, step counts.
#include <gtest/gtest.h>

#include "core/castling.h"
#include "core/position_record.h"
#include "core/game_records.h"
#include "core/ui_game.h"
#include "platform/random.h"

namespace core {
namespace {

TEST(Records, PieceCodesAndSquares) {
  struct Row {
    int code, tipo;
    bool colore;
  } rows[] = {{0, 0, false}, {1, pedone, true}, {2, pedone, false}, {11, re, true}, {12, re, false}, {8, torre, false}};
  for (auto r : rows) {
    Pedina p = getInfo(3, 4, r.code);
    EXPECT_EQ(p.tipo, r.tipo) << r.code;
    EXPECT_EQ(p.colore, r.colore) << r.code;
    EXPECT_EQ(p.col, 3);
    EXPECT_EQ(p.riga, 4);
  }
  EXPECT_EQ(parseSquare("a1"), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(parseSquare("h8"), (std::pair<int, int>{7, 7}));
  EXPECT_EQ(parseSquare("e2"), (std::pair<int, int>{4, 1}));
  EXPECT_FALSE(parseSquare("i1"));
  EXPECT_FALSE(parseSquare("a9"));
  EXPECT_EQ(squareName(4, 7), "e8");
  MoveInfo m("e7e8q", 3, 4, true, 9, 7);
  EXPECT_FALSE(m.enPassant);
  EXPECT_EQ(m.cattEnPass, 0);
  EXPECT_EQ(m.ID3, -1);
  EXPECT_TRUE(StringFromMoveInfo({}).empty());
  EXPECT_EQ(StringFromMoveInfo({m}), std::vector<std::string>{"e7e8q"});
}

// Puts the same rank on row 0 for white and row 7 for black. The order of letters encodes the
// piece codes: 'R' is at index 2, giving 2 * 2 + 3 = 7 for white and 8 for black. The text needs
// eight characters, each a dot or one of these letters.
Board backRank(const std::string& white) {
  Board b{};
  const std::string letters = "BNRQK";
  for (int col = 0; col < 8; ++col) {
    if (white[static_cast<size_t>(col)] == '.') continue;
    int code = 2 * static_cast<int>(letters.find(white[static_cast<size_t>(col)])) + 3;
    b[col][0] = code;
    b[col][7] = code + 1;
  }
  return b;
}

TEST(Castling, BothFormsEndOnTheSameSquares) {
  struct Row {
    std::string rank, move;
    bool chess960;
    int kingTo, rookFrom, rookTo;
  } rows[] = {
      {"R...K..R", "e1g1", false, 6, 7, 5},  // standard, king's two-file move
      {"R...K..R", "e1c1", false, 2, 0, 3},
      {"R...K..R", "e1h1", false, 6, 7, 5},  // standard, onto the rook
      {".RK..R..", "c1f1", true, 6, 5, 5},   // Chess960: rook on f1, king c1 -> g1, rook stays f1
      {".RK..R..", "c1b1", true, 2, 1, 3},   // queen side: king c1 -> c1, rook b1 -> d1
      {"......KR", "g1h1", true, 6, 7, 5},   // the king does not move at all
      {".R....KR", "g1b1", true, 2, 1, 3},
  };
  for (auto& r : rows) {
    Board b = backRank(r.rank);
    auto m = parseMove(r.move);
    ASSERT_TRUE(m);
    auto c = castlingBefore(b, *m, r.chess960);
    ASSERT_TRUE(c) << r.move;
    EXPECT_EQ(c->kingTo, r.kingTo) << r.move;
    EXPECT_EQ(c->rookFrom, r.rookFrom) << r.move;
    EXPECT_EQ(c->rookTo, r.rookTo) << r.move;
    if (r.chess960 || r.move == "e1h1") {
      auto again = castlingOfRecord(*m, r.chess960);
      EXPECT_EQ(again.rookFrom, r.rookFrom) << r.move;
    }
  }
  // A king step of one file is no castling; nor is a king taking an enemy rook.
  Board b = backRank("....K...");
  b[5][0] = torreNero;
  EXPECT_FALSE(castlingBefore(b, *parseMove("e1f1"), true));
  EXPECT_FALSE(castlingBefore(b, *parseMove("e1d1"), false));
}

TEST(Fen, ABoardWithoutHistoryGetsTheRightsItsKingsAndRooksAllow) {
  struct Row {
    const char* white;  // white's back rank, a to h
    const char* black;
    bool chess960;
    const char* castling;
  };
  const Row rows[] = {
      {"R...K..R", "r...k..r", false, "KQkq"},
      {"....K...", "....k...", false, "-"},
      {"R...K...", "....k..r", false, "Qk"},
      {"K......R", "k.......", false, "-"},      // a king off the e-file keeps nothing
      {".R..K.R.", "r...k..r", false, "kq"},     // rooks off their corners
      {"RK.....R", "rk.....r", true, "HAha"},
      {"K......R", "rk......", true, "Ha"},      // a king in the corner castles one way
      {"R.R.K.RR", "....k...", true, "HA"},      // the outermost rook on each side
  };
  for (auto& r : rows) {
    Board b{};
    for (int col = 0; col < 8; ++col) {
      const std::string letters = ".RK";
      auto w = letters.find(r.white[col]), k = std::string(".rk").find(r.black[col]);
      if (w == 1) b[col][0] = torreBianco;
      if (w == 2) b[col][0] = reBianco;
      if (k == 1) b[col][7] = torreNero;
      if (k == 2) b[col][7] = reNero;
    }
    EXPECT_EQ(castlingFieldOf(b, r.chess960), r.castling) << r.white << " " << r.black;
    // The library takes every such FEN as it is written.
    std::string fen = startFenOf(b, true, r.chess960, 3, 12);
    auto record = PositionRecord::fromFen(fen, r.chess960);
    ASSERT_TRUE(record) << fen;
    EXPECT_EQ(record->fen(), fen);
  }
  Board kings{};
  kings[4][0] = reBianco;
  kings[4][7] = reNero;
  EXPECT_EQ(fenOf(kings, bianco), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(fenOf(Board{}, nero), "8/8/8/8/8/8/8/8 b - - 0 1");
}

TEST(TimeTexts, ClocksAndTotal) {
  using platform::TimeSpan;
  EXPECT_EQ(clockText(TimeSpan::fromSeconds(318)), "5:18");
  // Minutes do not roll over into hours, and a clock below zero shows as 0:00.
  EXPECT_EQ(clockText(TimeSpan::fromSeconds(3600)), "60:00");
  EXPECT_EQ(clockText(TimeSpan::fromSeconds(0)), "0:00");
  EXPECT_EQ(clockText(TimeSpan::fromSeconds(-3)), "0:00");
  uiGame g;
  EXPECT_EQ(g.formatta(TimeSpan::fromSeconds(3 * 3600 + 4 * 60 + 5)), "3h 4m 05s");
  EXPECT_EQ(g.formatta(TimeSpan::fromSeconds(7 * 60 + 5)), "0h 7m 05s");
  g.ui2DMode = false;
  EXPECT_EQ(g.formatta(TimeSpan::fromSeconds(7 * 60 + 5)), "0h\n7m\n05s");
}

TEST(Animation, StepCountsFollowTheDistance) {
  struct Row {
    double cells;
    int n;
  } rows[] = {{1, 5}, {1.41421356, 5}, {2, 6}, {2.23606798, 6}, {3, 6}, {4, 7}, {5, 8}, {4.24264069, 8},
              {6, 9}, {7, 10}, {9.89949494, 12}};
  for (auto r : rows) EXPECT_EQ(animationStepCount(r.cells), r.n) << r.cells;
}

TEST(Random, RandCoversItsRangeAndNeverReachesMax) {
  uiGame g;
  struct Row {
    double u;
    int max, expected;
  } rows[] = {{0.0, 4, 0}, {1.0, 4, 0}, {0.5, 4, 2}, {0.625, 4, 2}, {0.875, 4, 0}, {0.3, 6, 2}, {0.99, 1, 0}, {0.0, 1, 0}};
  for (auto r : rows) {
    platform::random::setSource([u = r.u] { return u; });
    EXPECT_EQ(g.rand(r.max), r.expected) << r.u << " " << r.max;
  }
  // The source is shared by the whole process, so the fixed one is removed before other tests draw
  // numbers.
  platform::random::setSource({});
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// Plays `moves` from `fen` and gives the repetition count after each one.
std::vector<int> repetitionsAlong(const std::string& fen, const std::vector<std::string>& moves) {
  auto record = PositionRecord::fromFen(fen, false);
  EXPECT_TRUE(record);
  std::vector<int> counts;
  for (auto& m : moves) {
    EXPECT_TRUE(record->play(m)) << m;
    counts.push_back(record->repetitions());
  }
  return counts;
}

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(Repetition, SamePlacementWithOtherCastlingRightsIsAnotherPosition) {
  // The rooks go out and back: the start's placement again, without the king-side rights.
  std::vector<std::string> moves = {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8"};
  for (int cycle = 0; cycle < 3; ++cycle)
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) moves.push_back(m);
  auto counts = repetitionsAlong(kStart, moves);
  EXPECT_EQ(counts[7], 0) << "the start had its castling rights";
  EXPECT_EQ(counts[11], 1);
  EXPECT_EQ(counts[15], 2) << "placement alone would count the start too";
  EXPECT_EQ(counts[19], 3);
}

TEST(Repetition, AnEnPassantSquareCountsOnlyWhenTheCaptureCanBePlayed) {
  // After e2e4 black may take en passant; once the kings have walked round, it no longer may.
  auto withCapture = repetitionsAlong("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1",
                                      {"e2e4", "e8d8", "e1d1", "d8e8", "d1e1", "e8d8", "e1d1", "d8e8", "d1e1"});
  EXPECT_EQ(withCapture[4], 0) << "the en passant right made the first one another position";
  EXPECT_EQ(withCapture[8], 1);
}

TEST(PositionRecord, FenCarriesRightsEnPassantAndCounters) {
  auto record = PositionRecord::fromFen(kStart, false);
  ASSERT_TRUE(record);
  for (const char* m : {"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}) ASSERT_TRUE(record->play(m)) << m;
  EXPECT_EQ(record->fen(), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 1 3");
  EXPECT_FALSE(record->play("e1g1")) << "not legal: nothing changes";
  auto enPassant = PositionRecord::fromFen(kStart, false);
  for (const char* m : {"e2e4", "d7d5", "e4e5", "f7f5"}) enPassant->play(m);
  EXPECT_EQ(enPassant->fen(), "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3");
  EXPECT_EQ(enPassant->legalMoves().size(), 31u);
}

}  // namespace
}  // namespace core
