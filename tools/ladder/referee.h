// Plays one game between two players and decides how it ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ladder {

enum class Ending { mate, stalemate, repetition, fiftyMoves, deadPosition, moveCap, illegalMove };
const char* endingName(Ending ending);

struct GameResult {
  double whiteScore = 0.5;  // 1, 0.5 or 0
  Ending ending = Ending::moveCap;
  std::vector<std::string> moves;  // after the opening
  // Microseconds per move of each side.
  std::vector<long> whiteMicros, blackMicros;
};

// Asks a player for its move in the position of a "position ..." command; answers "MOVE MICROS".
using AskMove = std::function<std::string(const std::string& positionCommand)>;

// Plays from the start position after `opening` (coordinate moves) until the game is decided or
// `moveCap` plies have been played after the opening.
GameResult playGame(const std::vector<std::string>& opening, const AskMove& white, const AskMove& black,
                    int moveCap);

}  // namespace ladder
