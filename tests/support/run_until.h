// Waiting on what a runtime does by the wall clock, never by a count of frames or a fixed sleep:
// on a loaded machine a frame, an engine answer or a window change may take many times longer
// than on a quiet one, so the deadlines are generous and a passing test never waits them out.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/runtime.h"

namespace testing_support {

inline constexpr double kGenerousSeconds = 60;

// Until `done` holds, with a pause between checks (for work on other threads); false when
// `seconds` of wall-clock time ran out first.
inline bool waitUntil(const std::function<bool()>& done, double seconds = kGenerousSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs frames until `done` holds; false when `seconds` of wall-clock time ran out first.
inline bool runUntil(platform::Runtime& runtime, const std::function<bool()>& done,
                     double seconds = kGenerousSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    runtime.frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace testing_support
