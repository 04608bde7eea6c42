// The player side of the ladder: reads "new SEED|-", "go POSITION-COMMAND" and "quit" on its
// input and answers "ok" and "MOVE MICROSECONDS".
//
// Players: "N" (1..20) is the game's level N through libchessEngine.so, fed exactly what the
// game's bridge sends; "today:N" is Stockfish itself fed the level's options with no library in
// between (how the levels played before the library had levels of its own); "random" plays a
// uniformly random legal move; "greedy" captures the most valuable piece it can, else plays at
// random.
#pragma once

#include <string>

namespace ladder {

// Runs the player until "quit" or the end of its input; returns the process exit code.
int runPlayer(const std::string& playerName);

}  // namespace ladder
