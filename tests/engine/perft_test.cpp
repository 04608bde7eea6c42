// The move generator against published perft counts, and make / take-back round trips.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "engine/library/movegen.h"
#include "engine/library/position.h"

namespace chess {
namespace {

struct PerftCase {
  const char* name;
  const char* fen;
  bool chess960;
  int depth;
  uint64_t nodes;
};

const PerftCase perftCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, 4, 197281},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false, 4, 4085603},
    {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", false, 5, 674624},
    {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", false, 4, 422333},
    {"position4Mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", false, 4, 422333},
    {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", false, 3, 62379},
    {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", false, 3, 89890},
    // En passant that would expose the king, along a rank and a diagonal.
    {"epPinnedOnRank", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", false, 5, 185429},
    {"epPinnedOnDiagonal", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", false, 4, 13931},
    {"quietBishopPin", "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", false, 4, 10276},
    // Castling: only king side, only queen side, through and out of check on both sides.
    {"castleKingSide", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", false, 4, 6399},
    {"castleQueenSide", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", false, 4, 7418},
    {"castleThroughCheck", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", false, 4, 1274206},
    {"castleOutOfCheck", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", false, 4, 1720476},
    // Promotions, with and without capture, and giving check.
    {"promoteWithCheck", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", false, 4, 19174},
    {"promoteToCheck", "4k3/1P6/8/8/8/8/K7/8 w - - 0 1", false, 4, 2661},
    {"underPromote", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", false, 4, 1329},
    {"promoteCornered", "8/k1P5/8/1K6/8/8/8/8 w - - 0 1", false, 4, 926},
    {"doubleCheckEvasion", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", false, 4, 23527},
    // Chess960 start positions (X-FEN and Shredder-FEN castling fields) and middle games.
    {"c960StartBBQNNRKR", "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", true, 4, 201143},
    {"c960StartRKRNNQBB", "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1", true, 4, 201143},
    {"c960Middle1", "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", true, 4, 326672},
    {"c960Middle2", "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", true, 4, 667366},
    {"c960Middle3", "b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", true, 4, 273318},
    {"c960Middle4", "qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9", true, 4, 382958},
    {"c960Middle5", "1nbbnrkr/p1p1ppp1/3p4/1p3P1p/3Pq2P/8/PPP1P1P1/QNBBNRKR w HFhf - 0 9", true, 4, 1171749},
    // Crowded boards: the most legal moves a position of a game can have, and a set-up board
    // with 273 (counted by hand), beyond what a move list of 256 holds.
    {"mostLegalMoves", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", false, 1, 218},
    {"twentySixQueens", "QQQQQQQ1/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQk w - - 0 1", false, 1, 273},
};

void PrintTo(const PerftCase& c, std::ostream* os) { *os << c.name << " depth " << c.depth; }

class Perft : public testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesPublishedCountAndRestoresThePosition) {
  const PerftCase& c = GetParam();
  std::string error;
  auto pos = Position::fromFen(c.fen, c.chess960, &error);
  ASSERT_TRUE(pos) << error;
  const std::string before = pos->fen();
  EXPECT_EQ(perft(*pos, c.depth), c.nodes);
  EXPECT_EQ(pos->fen(), before);
}

INSTANTIATE_TEST_SUITE_P(Positions, Perft, testing::ValuesIn(perftCases),
                         [](const auto& info) { return std::string(info.param.name); });


// The magic lookups against the ray walk they replace, on every square with random blockers.
TEST(SlidingAttacks, MagicLookupsMatchTheRayWalk) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 2000; ++round) {
    Bitboard occupied = random() & random();
    for (Square s = 0; s < 64; ++s) {
      ASSERT_EQ(rookAttacks(s, occupied), slowRookAttacks(s, occupied)) << s << " " << occupied;
      ASSERT_EQ(bishopAttacks(s, occupied), slowBishopAttacks(s, occupied)) << s << " " << occupied;
    }
  }
}

// Set-up boards no game reaches, as the position editor makes them.
const PerftCase setUpBoards[] = {
    {"pawnsOnBackRanks", "p3k2P/8/8/8/8/8/8/P3K2p w - - 0 1", false, 0, 0},
    {"sideNotToMoveInCheck", "4k3/8/8/8/8/8/4r3/4K3 b - - 0 1", false, 0, 0},
    {"kingsSideBySide", "8/8/8/3kK3/8/8/8/8 w - - 0 1", false, 0, 0},
    {"twoWhiteKings", "4k3/8/8/8/8/8/8/K3K3 w - - 0 1", false, 0, 0},
    {"noBlackKing", "8/8/8/8/8/8/2q5/4K2R w K - 0 1", false, 0, 0},
};

// Along random games from the perft positions and the set-up boards, the legal moves are exactly
// the pseudo-legal ones that keep the king safe, in the same order (the "legalmove" reply keeps
// its order), and the count of the last perft ply agrees with the list.
TEST(LegalMoves, SameListAsTestingEveryPseudoLegalMove) {
  std::mt19937 random(29);
  std::vector<PerftCase> starts(std::begin(perftCases), std::end(perftCases));
  starts.insert(starts.end(), std::begin(setUpBoards), std::end(setUpBoards));
  for (const PerftCase& c : starts) {
    for (int game = 0; game < 8; ++game) {
      auto pos = Position::fromFen(c.fen, c.chess960, nullptr);
      ASSERT_TRUE(pos);
      for (int ply = 0; ply < 80; ++ply) {
        MoveList legal, pseudo, tested;
        generateLegal(*pos, legal);
        generatePseudoLegal(*pos, pseudo);
        for (Move m : pseudo)
          if (leavesKingSafe(*pos, m)) tested.push(m);
        ASSERT_EQ(std::vector<Move>(legal.begin(), legal.end()), std::vector<Move>(tested.begin(), tested.end()))
            << c.name << " game " << game << ": " << pos->fen();
        ASSERT_EQ(countLegal(*pos), uint64_t(legal.size)) << pos->fen();
        if (legal.size == 0) break;
        Undo undo;
        pos->makeMove(legal.moves[random() % legal.size], undo);
      }
    }
  }
}

}  // namespace
}  // namespace chess
