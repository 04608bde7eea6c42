/*
 * Keeps a scaled and a real clock in the current host context: advance() stores the frame's real
 * step, derives the scaled one from the time scale and adds both to their totals, which the
 * getters then read.
 */
#include "platform/frame_time.h"

#include <algorithm>

#include "platform/host_context.h"

namespace platform::frametime {
namespace {

HostContext::Clock& clockRef() { return host().clock; }

}  // namespace

double deltaTime() { return clockRef().delta; }
double unscaledDeltaTime() { return clockRef().unscaledDelta; }
double time() { return clockRef().scaled; }
double unscaledTime() { return clockRef().unscaled; }
double timeScale() { return clockRef().scale; }
void setTimeScale(double scale) { clockRef().scale = std::max(0.0, scale); }
int64_t frameCount() { return clockRef().frames; }

void advance(double unscaledSeconds) {
  unscaledSeconds = std::max(0.0, unscaledSeconds);
  clockRef().unscaledDelta = unscaledSeconds;
  // At scale 0.5 a 0.02 s frame adds 0.01 s here; at scale 0 this clock stands still while the
  // unscaled one runs on.
  clockRef().delta = unscaledSeconds * clockRef().scale;
  clockRef().unscaled += clockRef().unscaledDelta;
  clockRef().scaled += clockRef().delta;
  ++clockRef().frames;
}

void reset() { clockRef() = HostContext::Clock{}; }

}  // namespace platform::frametime
