// The record codecs: SAN in three languages' letters, PGN and FEN in and out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/fen_reader.h"
#include "core/match_pgn.h"
#include "core/pgn.h"
#include "core/position_record.h"
#include "core/san.h"
#include "engine/library/move_notation.h"

namespace core {
namespace {

// Reports a bad FEN as a test failure but still returns a usable position, the standard start. A
// function that returns a value cannot use ASSERT, so the caller goes on and may fail again on its
// own checks.
chess::Position positionOf(const std::string& fen, bool chess960 = false) {
  auto pos = chess::Position::fromFen(fen, chess960, nullptr);
  EXPECT_TRUE(pos) << fen;
  return pos ? *pos : chess::Position::startPosition();
}

TEST(San, WritesAndReadsEveryKindOfMoveInEachLanguage) {
  struct Row {
    const char* fen;
    const char* move;
    bool chess960;
    const char* english;
    const char* italian;
    const char* german;
  };
  // The origin is written only as far as needed. Rooks on a1 and a5 share a file, so the rank
  // tells them apart. For b2 the a1 queen shares its file with the one on a3 and its rank with the
  // one on c1, so it needs both. With chess960 set, castling is given as the king moving onto its
  // own rook, as in e1b1; otherwise as the king's two-square step. In b8a8 the rook lands on d8,
  // facing the king on d1, hence the plus. Italian R is the king and T the rook.
  const Row rows[] = {
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", false, "Nbd2", "Cbd2", "Sbd2"},      // by file
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", false, "R1a3", "T1a3", "T1a3"},        // by rank
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", false, "Qa1b2", "Da1b2", "Da1b2"},   // by both
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1d2", false, "Qd2", "Dd2", "Dd2"},         // no need
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", false, "O-O", "O-O", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", false, "O-O-O", "O-O-O", "O-O-O"},
      {"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "e1g1", true, "O-O", "O-O", "O-O"},
      {"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "e1b1", true, "O-O-O", "O-O-O", "O-O-O"},
      {"rk5r/8/8/8/8/8/8/R2K3R b ha - 0 1", "b8a8", true, "O-O-O+", "O-O-O+", "O-O-O+"},  // the rook checks
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", false, "axb8=Q+", "axb8=D+", "axb8=D+"},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", false, "a8=N", "a8=C", "a8=S"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", false, "exd6", "exd6", "exd6"},  // en passant
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4", false, "Qh4#", "Dh4#", "Dh4#"},
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "f1b5", false, "Bb5", "Ab5", "Lb5"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1f2", false, "Kf2", "Rf2", "Kf2"},
  };
  for (const Row& r : rows) {
    const chess::Position pos = positionOf(r.fen, r.chess960);
    auto move = chess::parseMove(pos, r.move);
    ASSERT_TRUE(move) << r.fen << " " << r.move;
    const std::pair<const char*, PieceLetters> languages[] = {
        {r.english, kEnglishLetters}, {r.italian, kItalianLetters}, {r.german, kGermanLetters}};
    // Each spelling is checked both ways: the move must write exactly this text, and the text must
    // read back as the same move. The move was asserted above, so an empty result from parseSan
    // cannot compare equal.
    for (const auto& [san, letters] : languages) {
      EXPECT_EQ(sanOf(pos, *move, letters), san) << r.fen << " " << r.move;
      EXPECT_EQ(parseSan(pos, san, letters), move) << san;
    }
  }
  // The names are those the language setting uses, in lower case and in the language itself.
  EXPECT_EQ(pieceLettersFor("italiano").queen, 'D');
  EXPECT_EQ(pieceLettersFor("deutsch").knight, 'S');
  EXPECT_EQ(pieceLettersFor("english").king, 'K');
}

TEST(San, ReadsTheLooserFormsAndRefusesWhatNamesNoSingleMove) {
  const chess::Position start = chess::Position::startPosition();
  const chess::Position knights = positionOf("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1");
  const chess::Position castle = positionOf("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  const chess::Position promote = positionOf("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  struct Row {
    const chess::Position* pos;
    const char* token;
    const char* move;  // nullptr: refused
  };
  // Accepted forms may carry marks, name more of the origin than needed, claim a check that is not
  // there (O-O-O+ here gives none) or leave out the equals sign. Refused are ambiguous or
  // unreachable targets, squares off the board, unknown letters, empty text, and a pawn reaching
  // the last rank with no piece or with a king.
  const Row rows[] = {
      {&start, "e4!?", "e2e4"},  {&start, "Nf3!", "g1f3"},   {&start, "Ng1f3", "g1f3"},  {&castle, "0-0", "e1g1"},
      {&castle, "O-O-O+", "e1c1"}, {&promote, "axb8Q", "a7b8q"}, {&knights, "Nd2", nullptr},  // two knights
      {&start, "e5", nullptr},     {&start, "Ke2", nullptr},      {&start, "Nf9", nullptr},   {&promote, "a8=K", nullptr},
      {&promote, "a8", nullptr},   {&start, "Xe4", nullptr},      {&start, "", nullptr},
  };
  for (const Row& r : rows) {
    // No letters are passed, and the tokens are read with the English ones.
    auto move = parseSan(*r.pos, r.token);
    if (!r.move) {
      EXPECT_FALSE(move) << r.token;
      // A refused row ends here, since there is no move to dereference below.
      continue;
    }
    ASSERT_TRUE(move) << r.token;
    EXPECT_EQ(chess::moveText(*move, r.pos->chess960()), r.move) << r.token;
  }
}

TEST(Pgn, ReadsTagsAndMovesAndSkipsWhatItMaySkip) {
  // The first game mixes in what must be dropped: an escape line, comments in braces and after a
  // semicolon, a $ mark, and a variation with another nested inside it. After the variation the
  // main line resumes with "2... Nc6", so Nc6 has to be read from the position after 2. Nf3, not
  // from the end of the variation.
  const std::string text =
      "% an escape line\n"
      "[Event \"A \\\"quoted\\\" event\"]\n"
      "[Result \"1-0\"]\n"
      "{a comment before the moves}\n"
      "1.e4 $1 e5 {open} 2. Nf3 (2. f4 exf4 (2... d5) 3. Nf3) 2... Nc6 ; to the line's end\n"
      "3. Bb5 a6!? 4. Ba4 1-0\n"
      "\n"
      "[Event \"second\"]\n"
      "1. d4 *\n";
  PgnReading first = readPgn(text);
  // The streamed message is evaluated only when the assertion fails, so error is dereferenced only
  // when it is set.
  ASSERT_FALSE(first.error) << first.error->token << ": " << first.error->reason;
  ASSERT_EQ(first.games.size(), 1u) << "the first game only";
  const PgnGame& g = first.games[0];
  EXPECT_EQ(g.tag("Event"), "A \"quoted\" event");
  EXPECT_EQ(g.moves, (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4"}));
  EXPECT_EQ(g.result, "1-0");
  // The second argument is an upper limit: ten are allowed and the text holds two.
  PgnReading both = readPgn(text, 10);
  ASSERT_EQ(both.games.size(), 2u);
  EXPECT_EQ(both.games[1].moves, std::vector<std::string>{"d2d4"});
  EXPECT_EQ(both.games[1].result, "*");

  // A Chess960 start: the castling comes back in the game's king-onto-rook form.
  PgnReading c960 = readPgn(
      "[Variant \"Chess960\"]\n[SetUp \"1\"]\n[FEN \"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1\"]\n\n"
      "1. O-O O-O-O *\n");
  ASSERT_FALSE(c960.error) << c960.error->token;
  EXPECT_TRUE(c960.games[0].chess960);
  // Black's long castling reads e8b8 because the rook stands on b8; the king itself ends on c8.
  EXPECT_EQ(c960.games[0].moves, (std::vector<std::string>{"e1g1", "e8b8"}));
}

TEST(Pgn, ABadInputNamesItsFirstBadToken) {
  struct Row {
    const char* text;
    const char* token;
  };
  // The token is the smallest piece that can be blamed. A bad move is named without its number, an
  // unclosed comment or variation by its opening bracket, and a broken tag by its whole text.
  // Inside a FEN tag it is the faulty field alone: a board with no black king gives the board, an
  // unknown side gives "x". In the last row the FEN is fine but there is no pawn to play e4.
  const Row rows[] = {
      {"1. e4 e5 2. Ke3 Nc6 *", "Ke3"},
      {"1. e4 e5 2. Nf9 *", "Nf9"},
      {"1. e4 {never closed", "{"},
      {"1. e4 ) e5 *", ")"},
      {"1. e4 (1. d4 d5 *", "("},
      {"1. e4 & e5 *", "&"},
      {"1. e4 $ e5 *", "$"},
      {"[Event \"x\"\n[White \"y\"]\n1. e4 *", "[Event \"x\""},
      {"[Event x]\n1. e4 *", "[Event x]"},
      {"[FEN \"8/8/8/8/8/8/8/K7 w - - 0 1\"]\n*", "8/8/8/8/8/8/8/K7"},
      {"[FEN \"4k3/8/8/8/8/8/8/4K3 x - - 0 1\"]\n*", "x"},
      {"[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n1. e4 *", "e4"},
  };
  for (const Row& r : rows) {
    PgnReading reading = readPgn(r.text, 10);
    ASSERT_TRUE(reading.error) << r.text;
    EXPECT_EQ(reading.error->token, r.token) << r.text << " (" << reading.error->reason << ")";
    // One bad token empties the whole reading, so a caller gets no half-read game beside the
    // error.
    EXPECT_TRUE(reading.games.empty()) << r.text;
  }
}

TEST(Fen, ABadFenNamesItsFirstBadField) {
  struct Row {
    const char* text;
    const char* token;  // nullptr: taken
  };
  // The two counters may be left out, as the second row shows, but a text that stops after the
  // side is blamed as a whole. A fault inside a field returns the entire field: one rank of 9
  // gives the full board, one stray letter gives "KQkqZ". The first counter may be 0 but not
  // negative, and the second starts at 1. When the side not to move is in check the side field is
  // blamed, and the same board is taken with b.
  const Row rows[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", nullptr},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "x"},
      {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqZ - 0 1", "KQkqZ"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", "e9"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -3 1", "-3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", "0"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "extra"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"},
      {"4k3/8/8/8/8/8/8/4K2K w - - 0 1", "4k3/8/8/8/8/8/8/4K2K"},   // two white kings
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", "8/8/8/8/8/8/8/4K3"},         // no black king
      {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "w"},                     // black, not to move, in check
      {"4k3/4Q3/8/8/8/8/8/4K3 b - - 0 1", nullptr},
  };
  for (const Row& r : rows) {
    FenReading reading = readFen(r.text, false);
    if (!r.token) {
      EXPECT_TRUE(reading.position) << r.text << ": " << reading.reason;
      // An accepted row has no bad token to compare.
      continue;
    }
    EXPECT_FALSE(reading.position) << r.text;
    EXPECT_EQ(reading.badToken, r.token) << r.text << " (" << reading.reason << ")";
  }
}

TEST(Pgn, AMatchGetsItsTagsAndStartsFromItsFenWhenItNeedsOne) {
  MatchFacts m;
  m.startFen = "bnrnkrqb/pppppppp/8/8/8/8/PPPPPPPP/BNRNKRQB w FCfc - 0 1";
  m.chess960 = true;
  // The queen leaves g1 so that the king can castle there. The king stands on e1 next to its rook
  // on f1, so e1f1 is castling, not a step, and must come out as O-O.
  m.moves = {"g2g3", "g7g6", "g1g2", "g8g7", "e1f1"};
  m.date = platform::DateTime::fromCivil({2026, 3, 7, 10, 0, 0});
  m.againstComputer = true;
  // Decides which name goes where: the computer is Black, so White is "Player" and the level
  // appears in Black's tag.
  m.computerWhite = false;
  m.level = 7;
  m.timeControl = std::pair{300, 30};
  m.endType = "tempo esaurito";
  // The side to move is the one that loses on time, which turns this end type into 1-0 and the
  // "time forfeit" tag.
  m.whiteToMove = false;  // black's clock ran out
  auto text = writePgn(pgnOfMatch(m));
  ASSERT_TRUE(text);
  // The comparison covers the full text, so tag order, blank line and final newline are all part
  // of the format. Of the date only the day is written, not the hour.
  EXPECT_EQ(*text,
            "[Event \"Casual game\"]\n[Site \"Quorvath\"]\n[Date \"2026.03.07\"]\n[Round \"-\"]\n"
            "[White \"Player\"]\n[Black \"Computer (level 7)\"]\n[Result \"1-0\"]\n[Variant \"Chess960\"]\n"
            "[SetUp \"1\"]\n[FEN \"bnrnkrqb/pppppppp/8/8/8/8/PPPPPPPP/BNRNKRQB w FCfc - 0 1\"]\n"
            "[TimeControl \"300+30\"]\n[Termination \"time forfeit\"]\n\n1. g3 g6 2. Qg2 Qg7 3. O-O 1-0\n");
  // A standard start needs no FEN; a match that goes on has no result yet.
  MatchFacts plain;
  // The usual board but with Black to move, so it is not the standard start and the FEN has to be
  // written.
  plain.startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
  plain.edited = true;
  plain.moves = {"e7e5"};
  auto edited = writePgn(pgnOfMatch(plain));
  ASSERT_TRUE(edited);
  EXPECT_NE(edited->find("[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]"), std::string::npos);
  // Black moves first, so the number takes three dots, and with no end type set the game closes
  // with an asterisk.
  EXPECT_NE(edited->find("1... e5 *"), std::string::npos);
  EXPECT_NE(edited->find("[Termination \"unterminated\"]"), std::string::npos);
}

// Games the engine played against itself at mixed levels, Chess960 among them: read back, each
// writes out again byte for byte, and its moves replay under the rules to the same end.
TEST(Pgn, SelfPlayedGamesGoRoundTripByteForByte) {
  // Binary mode keeps line endings as they are in the file; a translation would spoil the byte
  // comparison at the end.
  std::ifstream in(QV_CORE_TEST_DATA "/self_play.pgn", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  // The limit is far above the 200 games expected, so it cannot hide extra ones from the count
  // below.
  PgnReading reading = readPgn(text, 10000);
  ASSERT_FALSE(reading.error) << reading.error->token << ": " << reading.error->reason;
  ASSERT_EQ(reading.games.size(), 200u);
  std::string again;
  int chess960 = 0;
  for (const PgnGame& g : reading.games) {
    auto written = writePgn(g);
    ASSERT_TRUE(written) << g.tag("Round");
    // The written text already ends in a newline, so one more before each game but the first makes
    // the blank line between games.
    again += (again.empty() ? "" : "\n") + *written;
    chess960 += g.chess960;
    // An empty startFen stands for the standard start, so its FEN is filled in before the replay.
    auto record = PositionRecord::fromFen(g.startFen.empty() ? chess::Position::startPosition().fen() : g.startFen,
                                          g.chess960);
    ASSERT_TRUE(record);
    for (auto& m : g.moves) ASSERT_TRUE(record->play(m)) << g.tag("Round") << " " << m;
    // In this data a decisive game must end with the loser having no legal move. A game won on
    // time or by resignation would fail here, so such games cannot be added to the file. Draws and
    // open results are only replayed.
    if (g.result != "*" && g.result != "1/2-1/2") {
      EXPECT_TRUE(record->legalMoves().empty()) << "mate in " << g.tag("Round");
    }
  }
  EXPECT_EQ(again, text);
  // A quarter of the 200 games. Both counts are tied to the data file and must change with it.
  EXPECT_EQ(chess960, 50);
}

}  // namespace
}  // namespace core
