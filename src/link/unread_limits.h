// How much of what the peer sends may wait for the game: frames (messages, byte blocks, moves
// that came early) and their bytes, in any one queue. Past either bound the link counts as
// broken, so that a peer can neither grow the game's memory nor flood its frames.
#pragma once

#include <cstddef>

namespace devicelink {

inline constexpr size_t kMaxUnreadFrames = 64;
inline constexpr size_t kMaxUnreadBytes = 1024 * 1024;

}  // namespace devicelink
