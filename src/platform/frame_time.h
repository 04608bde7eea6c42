// Frame time: the scaled clock that game waits use, and the real (unscaled) one. The runtime
// advances both once per frame; the headless backend by exactly 1/60 s. Main thread only.
#pragma once

#include <cstdint>

namespace platform::frametime {

// Seconds of the last frame, scaled / unscaled.
double deltaTime();
double unscaledDeltaTime();
// Seconds since the runtime started, scaled / unscaled.
double time();
double unscaledTime();
double timeScale();
void setTimeScale(double scale);
// Frames begun since start; the first frame is 1.
int64_t frameCount();

// Runtime only: begins a new frame that lasted `unscaledSeconds`.
void advance(double unscaledSeconds);
// Back to zero (tests and a fresh runtime).
void reset();

}  // namespace platform::frametime
