// Positions Stockfish cannot take: it misbehaves (crashes or worse) on them, so they are
// searched by the library itself.
#pragma once

#include <optional>
#include <string>

#include "engine/library/position.h"

namespace chess {

// Why Stockfish must not see `pos`: a side without exactly one king, a side with more pieces than
// a game can give it (over 16, over 8 pawns, more promoted pieces than missing pawns), a pawn on
// the first or last rank, or the side not to move in check. Nullopt when it may.
std::optional<std::string> stockfishCannotTake(const Position& pos);

}  // namespace chess
