// What the library makes of numbers and positions from outside: numbers are cut into their range
// before anything computes with them, and boards no game can reach never go to Stockfish.
#include <gtest/gtest.h>

#include "engine/library/go_command.h"
#include "engine/library/position.h"
#include "engine/library/position_checks.h"

namespace chess {
namespace {

TEST(GoCommand, NumbersAreCutIntoTheirRangeAndAGoWithoutUsableLimitGetsABudget) {
  struct Row {
    const char* arguments;
    const char* sent;
  } rows[] = {
      {"nodes 680 movetime 900", "go nodes 680 movetime 900"},
      {"movetime 2000000000000000", "go movetime 86400000"},
      {"movetime 99999999999999999999999999", "go movetime 86400000"},
      {"nodes 99999999999999999999", "go nodes 1000000000000"},
      {"depth 100000", "go depth 100"},
      {"wtime 9223372036854775807 btime 1000 winc 86400001 binc 5 movestogo 5000",
       "go wtime 86400000 btime 1000 winc 86400000 binc 5 movestogo 1000"},
      {"movetime -5 nodes 10", "go nodes 10"},
      // Words that cannot be used leave a search without limit: it gets a node budget.
      {"nodes abc", "go nodes 100000"},
      {"movetime", "go nodes 100000"},
      {"ponder", "go nodes 100000"},
      {"movetime -5", "go nodes 100000"},
      {"nodes 10 bogus", "go nodes 10"},
      // A plain "go" and "go infinite" are what they say; the library's safety stop ends them.
      {"", "go"},
      {"infinite", "go infinite"},
  };
  for (const Row& row : rows) EXPECT_EQ(parseGo(row.arguments).commandText(), row.sent) << row.arguments;
}

TEST(FenReader, MoveCountersAreCutBeforeAnyMoveCountsOn) {
  struct Row {
    const char* fen;
    const char* afterBlackMoves;  // the FEN after Ke8-d8, or "" when the FEN is refused
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 b - - 7 40", "3k4/8/8/8/8/8/8/4K3 w - - 8 41"},
      {"4k3/8/8/8/8/8/8/4K3 b - - 2147483647 2147483647", "3k4/8/8/8/8/8/8/4K3 w - - 10001 10001"},
      {"4k3/8/8/8/8/8/8/4K3 b - - 99999999999999999999 1", "3k4/8/8/8/8/8/8/4K3 w - - 10001 2"},
      {"4k3/8/8/8/8/8/8/4K3 b - - -1 1", ""},
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 0", ""},
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 -2147483648", ""},
  };
  for (const Row& row : rows) {
    std::string error, repairs;
    auto pos = Position::fromFen(row.fen, false, &error, &repairs);
    if (!*row.afterBlackMoves) {
      EXPECT_FALSE(pos) << row.fen;
      continue;
    }
    ASSERT_TRUE(pos) << row.fen << ": " << error;
    Undo undo;
    pos->makeMove(Move(makeSquare(4, 7), makeSquare(3, 7)), undo);
    EXPECT_EQ(pos->fen(), row.afterBlackMoves) << row.fen;
  }
}

// The game writes "KQkq" after every board it sets up: a king on a corner file reads with its
// rights dropped, in standard chess and in Chess960.
TEST(FenReader, KQkqWithAKingOnACornerFileIsReadWithTheRightsDropped) {
  const char* fens[] = {"k7/2Q5/8/8/8/8/8/4K3 b KQkq - 0 1", "7k/8/8/8/8/8/8/K6R w KQkq - 0 1",
                        "r6k/8/8/8/8/8/8/R3K2R w KQkq - 0 1"};
  for (const char* fen : fens)
    for (bool chess960 : {false, true}) {
      std::string error, repairs;
      auto pos = Position::fromFen(fen, chess960, &error, &repairs);
      ASSERT_TRUE(pos) << fen << " chess960 " << chess960 << ": " << error;
      EXPECT_NE(repairs.find("castling dropped"), std::string::npos) << fen;
    }
}

TEST(StockfishCheck, BoardsNoGameCanReachAreSearchedByTheLibrary) {
  struct Row {
    const char* fen;
    const char* why;  // "" when Stockfish may search it
  } rows[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ""},
      // Promoted pieces that the missing pawns account for.
      {"4k3/8/8/8/8/8/PPPPPP2/QQQK4 w - - 0 1", ""},
      {"bbbbk3/pppppp2/8/8/8/8/8/4K3 w - - 0 1", ""},
      {"4k3/8/8/8/8/8/8/QQQQQQQQ w - - 0 1", "white does not have exactly one king"},
      {"QQQQQQQ1/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQk w - - 0 1", "white has more than 16 pieces"},
      {"rnbqkbnr/pppppppp/nnnnnnnn/8/8/NNNNNNNN/PPPPPPPP/RNBQKBNR w - - 0 1", "white has more than 16 pieces"},
      {"rnbqkbnr/pppppppp/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", "black has more than 16 pieces"},
      {"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "black has more than 8 pawns"},
      {"4k3/8/8/8/8/8/PPPPPPP1/QQQK4 w - - 0 1", "white has more pieces than its pawns could have become"},
      {"4k3/8/8/8/8/8/PPPPPPPP/1NNNK3 w - - 0 1", "white has more pieces than its pawns could have become"},
      {"bbbbk3/ppppppp1/8/8/8/8/8/4K3 w - - 0 1", "black has more pieces than its pawns could have become"},
  };
  for (const Row& row : rows) {
    auto pos = Position::fromFen(row.fen, false, nullptr);
    ASSERT_TRUE(pos) << row.fen;
    EXPECT_EQ(stockfishCannotTake(*pos).value_or(""), row.why) << row.fen;
  }
}

}  // namespace
}  // namespace chess
