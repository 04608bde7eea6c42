/*
 * Turns a table of space-separated move lines into lists of moves, once, and hands out the same
 * list on every call. The position of a line matters: the ladder picks openings by index and can
 * limit itself to the first K, so reordering lines changes which game number plays which opening.
 */
#include "openings.h"

#include <sstream>

namespace ladder {

const std::vector<std::vector<std::string>>& balancedOpenings() {
  // Initialised on the first call, and only once even when several worker threads arrive together;
  // the returned reference stays valid afterwards.
  static const std::vector<std::vector<std::string>> openings = [] {
    const char* lines[] = {
        "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",      "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
        "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6", "e2e4 c7c5 b1c3 b8c6",
        "e2e4 e7e6 d2d4 d7d5",                "e2e4 c7c6 d2d4 d7d5",
        "d2d4 d7d5 c2c4 e7e6",                "d2d4 d7d5 c2c4 c7c6",
        "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7",      "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",
        "c2c4 e7e5",                          "g1f3 d7d5 g2g3",
        "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6",      "e2e4 g8f6 e4e5 f6d5",
        "e2e4 e7e5 g1f3 g8f6",                "e2e4 e7e5 g1f3 b8c6 d2d4 e5d4",
        "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",      "d2d4 f7f5 g2g3 g8f6",
        "d2d4 d7d5 g1f3 g8f6 c1f4",           "e2e4 c7c5 g1f3 e7e6",
        "e2e4 c7c5 g1f3 b8c6",                "c2c4 g8f6 b1c3 e7e5",
        "d2d4 g8f6 c2c4 c7c5 d4d5",           "e2e4 e7e5 b1c3 g8f6",
        "e2e4 d7d5 e4d5 d8d5",                "d2d4 d7d5 c2c4 d5c4",
        "g1f3 g8f6 c2c4 g7g6",                "e2e4 e7e6 d2d4 d7d5 b1c3 f8b4",
        "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5",      "d2d4 g8f6 g1f3 e7e6 c1g5",
    };
    std::vector<std::vector<std::string>> parsed;
    for (const char* line : lines) {
      std::istringstream words(line);
      std::vector<std::string> moves;
      // "c2c4 e7e5" becomes the two entries "c2c4" and "e7e5".
      for (std::string move; words >> move;) moves.push_back(move);
      parsed.push_back(moves);
    }
    return parsed;
  }();
  return openings;
}

}  // namespace ladder
