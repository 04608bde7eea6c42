// A headless runtime with one scene built by the test, for tests that drive frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message_bus.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "support/dump_value.h"
#include "support/run_until.h"

namespace testing_support {

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::log::clearRecent();
    platform::prefs::reset();
    // The runtime brings its own frame time, input, bus and scene list (host_context.h).
    backend = std::make_unique<platform::headless::HeadlessBackend>(900, 1600);
    runtime = std::make_unique<platform::Runtime>(*backend);
  }
  void TearDown() override {
    runtime.reset();
    backend.reset();
  }

  // Opens a scene whose content `build` makes under a full-screen canvas named "Canvas".
  platform::Scene& openScene(std::function<void(platform::Scene&, platform::GameObject& canvas)> build,
                             const std::string& name = "test") {
    platform::scenes::registerBuilder(name, [build](platform::Scene& scene) {
      auto& canvas = scene.createRoot("Canvas");
      canvas.addComponent<platform::Canvas>();
      build(scene, canvas);
    });
    EXPECT_TRUE(runtime->loadSceneNow(name));
    return *runtime->scene();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame();
  }
  // Frames (with real pauses for work on other threads) until `done` or `seconds` of real time.
  bool runUntil(const std::function<bool()>& done, double seconds = kGenerousSeconds) {
    return testing_support::runUntil(*runtime, done, seconds);
  }
  // The value the scene's controller dumps under `key` (kAbsent when it has none).
  std::string dumpValue(const std::string& key) const {
    return testing_support::dumpValue(*runtime->scene()->controller(), key);
  }

  // platform::addChild, placed by its centre in the parent's rectangle.
  static platform::GameObject& child(platform::GameObject& parent, const std::string& name,
                                     platform::Vec2 centre = {0, 0}, platform::Vec2 size = {100, 100}) {
    auto& o = platform::addChild(parent, name);
    o.rect().setAnchoredPosition(centre);
    o.rect().setSizeDelta(size);
    return o;
  }

  // Outlives the runtime, so components may record into it until they are destroyed.
  std::vector<std::string> events, moreEvents;
  std::unique_ptr<platform::headless::HeadlessBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

}  // namespace testing_support
