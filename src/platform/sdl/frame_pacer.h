// Frame pacing: 60 frames a second without a busy wait. With vsync the swap already waits and the
// sleep is short or none; without it (Xvfb, a frame with nothing to redraw) the pacer sleeps to the
// next frame's start.
#pragma once

#include <chrono>

namespace platform::sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double framesPerSecond = 60.0);

  // Marks the start of a frame; returns the real seconds since the previous start (the first
  // frame and long stalls count as at most a few frames' worth).
  double beginFrame();
  // Sleeps until the next frame is due. Blocking.
  void waitForNextFrame();
  // After a rest outside the pacer: the next frame starts now, and counts the whole rest (nothing
  // moved meanwhile, so no animation jumps; waits on real time see the time that passed).
  void restedUntilNow() {
    nextDue_ = Clock::now();
    rested_ = true;
  }
  double period() const { return std::chrono::duration<double>(period_).count(); }

 private:
  Clock::duration period_;
  Clock::time_point lastStart_{};
  Clock::time_point nextDue_{};
  bool started_ = false;
  bool rested_ = false;
};

}  // namespace platform::sdl
