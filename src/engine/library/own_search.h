// The library's own small search, for positions Stockfish cannot take and for when Stockfish
// cannot run. Material and a little centralisation, alpha-beta with captures searched to quiet.
#pragma once

#include <cstdint>

#include "engine/library/position.h"

namespace chess {

// Returns a legal move of `pos`, or a none move when there is none. Blocks the caller for at
// most `maxNodes` nodes (about a millisecond per few thousand).
Move ownSearch(const Position& pos, int64_t maxNodes);

}  // namespace chess
