// Frame pacing by deadlines one period apart.
#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace platform::sdl {
namespace {

// A stall (a breakpoint, a slow load) should not make animations jump by seconds.
constexpr double kLongestFrame = 0.25;

}  // namespace

FramePacer::FramePacer(double fps)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))) {}

double FramePacer::beginFrame() {
  const auto now = Clock::now();
  double seconds = period();
  if (started_) seconds = std::chrono::duration<double>(now - lastStart_).count();
  if (!started_) nextDue_ = now;
  started_ = true;
  lastStart_ = now;
  const bool rested = std::exchange(rested_, false);
  return std::clamp(seconds, 0.0, rested ? seconds : kLongestFrame);
}

void FramePacer::waitForNextFrame() {
  const auto now = Clock::now();
  nextDue_ += period_;
  // Far behind (a slow frame, vsync at a lower rate): start counting again from now rather than
  // rushing frames to catch up.
  if (now > nextDue_ + period_) nextDue_ = now;
  if (nextDue_ > now) std::this_thread::sleep_until(nextDue_);
}

}  // namespace platform::sdl
