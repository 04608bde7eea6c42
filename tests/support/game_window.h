// A game screen in a real window for tests that work it with SDL's own mouse and key events:
// two people on one device, no reply delay, white first, ready for the first touch.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/ui_game.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/sdl/window_backend.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "support/run_until.h"
#include "support/sdl_mouse.h"

namespace testing_support {

// A real window and a runtime with every scene registered, the game's records and preferences
// reset first; `beforeWindow` sets what must be in place before the window opens. `backend`
// stays empty where there is no display.
inline void openTestWindow(std::unique_ptr<platform::sdl::WindowBackend>& backend,
                           std::unique_ptr<platform::Runtime>& runtime,
                           const std::function<void()>& beforeWindow = {}) {
  platform::log::setEcho(false);
  platform::prefs::reset();
  platform::frametime::reset();
  platform::input::reset();
  settings::features::resetToInitialValues();
  if (beforeWindow) beforeWindow();
  backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!backend) return;
  // Other tests' windows come and go on the same display: their focus changes would cancel
  // this window's mouse.
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  runtime = std::make_unique<platform::Runtime>(*backend);
  scenes::registerAll();
}

class GameWindow : public ::testing::Test {
 protected:
  void openScene(const std::string& scene) {
    openTestWindow(backend, runtime, [] {
      using settings::features;
      features::isCpuPlaying = false;
      features::minTime = features::maxTime = 0;
      features::whiteFirst = true;
    });
    if (!backend) GTEST_SKIP() << "no display for a window";
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    ASSERT_TRUE(runUntil([this] { return game().alreadyReady && game().waitingForTouch(); }));
  }
  void TearDown() override {
    runtime.reset();
    backend.reset();
  }

  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }
  void frame() { runtime->frame(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool runUntil(const std::function<bool()>& done, double seconds = 20) {
    return testing_support::runUntil(*runtime, done, seconds);
  }
  bool settled() { return !game().changingScreen && !game().checksToCheck && game().waitingForTouch(); }
  SDL_Point at(const std::string& name) { return windowPointOf(*runtime, name); }
  void click(const std::string& name) {
    mouseClick(at(name), [this] { frame(); });
    frame();
  }
  void drag(const std::string& from, const std::string& to, const std::function<void()>& midway = {}) {
    mouseDrag(at(from), at(to), [this] { frame(); }, midway);
  }
  void escape() {
    pushKey(SDLK_ESCAPE);
    frames(2);
  }
  bool shown(const char* name) {
    auto* o = runtime->find(name);
    return o && o->activeInHierarchy();
  }

  std::unique_ptr<platform::sdl::WindowBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

}  // namespace testing_support
