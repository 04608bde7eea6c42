#include "platform/frame_time.h"

#include <algorithm>

namespace platform::frametime {
namespace {

struct Clock {
  double delta = 0, unscaledDelta = 0, scaled = 0, unscaled = 0, scale = 1;
  int64_t frames = 0;
};
Clock clockState;

}  // namespace

double deltaTime() { return clockState.delta; }
double unscaledDeltaTime() { return clockState.unscaledDelta; }
double time() { return clockState.scaled; }
double unscaledTime() { return clockState.unscaled; }
double timeScale() { return clockState.scale; }
void setTimeScale(double scale) { clockState.scale = std::max(0.0, scale); }
int64_t frameCount() { return clockState.frames; }

void advance(double unscaledSeconds) {
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  clockState.unscaledDelta = unscaledSeconds;
  clockState.delta = unscaledSeconds * clockState.scale;
  clockState.unscaled += clockState.unscaledDelta;
  clockState.scaled += clockState.delta;
  ++clockState.frames;
}

void reset() { clockState = Clock{}; }

}  // namespace platform::frametime
