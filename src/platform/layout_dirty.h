// A counter that every change to the interface tree bumps, so the layout pass runs only when
// something moved. Main thread only.
#pragma once

#include <cstdint>

namespace platform::layout {

void markDirty();
uint64_t generation();

}  // namespace platform::layout
