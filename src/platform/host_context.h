// The host's own state in one record: frame time, input, screen, layout counter and text
// measurer, focused field, scene registry and message bus. Each runtime owns one, so a test
// makes a runtime, throws it away, and the next starts clean. Outside any runtime a setup
// context holds what is prepared before one exists (the backend's screen and text measurer, the
// app's scene builders); a new runtime starts from a copy of just those. The functions of
// frame_time.h, input.h, screen.h, layout.h, scene.h and message_bus.h read the current one.
// Main thread only, except the message bus (message_bus.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/layout.h"
#include "platform/message_bus.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

class InputField;

struct HostContext {
  struct Clock {
    double delta = 0, unscaledDelta = 0, scaled = 0, unscaled = 0, scale = 1;
    int64_t frames = 0;
  };
  struct Screen {
    int width = 1080, height = 1920;
    float dpi = 160;
    Orientation requested = Orientation::portrait;
    int requests = 0;  // requests so far, so that the backend sees each one once
    bool neverSleep = false;
  };
  struct Input {
    std::mutex queueMutex;
    std::vector<InputEvent> queued;
    std::vector<Touch> touches;
    std::set<std::string> held, down, up;
    std::string typed;
    Vec2 wheel{0, 0};    // notches this frame
    Vec2 wheelAt{0, 0};  // where the pointer was when the wheel turned
  };
  struct Layout {
    uint64_t dirtyGeneration = 1;
    uint64_t computedGeneration = 0;
    Vec2 computedScreen{-1, -1};
    layout::TextMeasurer textMeasurer;
  };
  // Posted from any thread: shared, so a poster never writes into a runtime that is gone.
  struct Bus {
    std::mutex mutex;
    std::vector<messages::Message> pending;
    std::function<void()> waker;  // run after each post, under the mutex
  };

  HostContext();
  // A fresh context with the setup of `setup`: screen, text measurer, scene builders.
  static std::unique_ptr<HostContext> startingFrom(const HostContext& setup);

  Clock clock;
  Screen screen;
  Input input;
  Layout layout;
  Ref<InputField> focusedField;
  std::map<std::string, SceneBuilder> sceneBuilders;
  std::map<std::string, Orientation> sceneOrientations;  // those not portrait
  std::shared_ptr<Bus> bus;
};

// The current runtime's context, or the setup context outside any runtime.
HostContext& host();

namespace detail {
// Runtime only: makes `context` current (nullptr: the setup context again).
void makeHostCurrent(HostContext* context);
// Thread-safe: the bus of the current context.
std::shared_ptr<HostContext::Bus> currentBus();
}  // namespace detail

}  // namespace platform
