// A whole session in a real window by SDL key events alone: the menu, a match against the
// computer with the board cursor and a typed move, quitting with the match saved, the history
// and the settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

#include "core/ui_game.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/window_backend.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "support/game_window.h"
#include "support/run_until.h"

namespace {

using settings::features;

class KeyboardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::openTestWindow(backend, runtime, [] {
      platform::prefs::setInt("consentAsked", 2);
      platform::prefs::setInt("graphicChosen", 1);
      platform::prefs::setInt("perspective", 0);
      platform::prefs::setFloat("minTime", 0);
      platform::prefs::setFloat("maxTime", 0);
    });
    if (!backend) GTEST_SKIP() << "no display for a window";
  }
  void TearDown() override {
    runtime.reset();
    backend.reset();
  }

  bool runUntil(const std::function<bool()>& done, double seconds = 30) {
    return testing_support::runUntil(*runtime, done, seconds);
  }
  void push(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  void press(SDL_Keycode key, bool shift = false) {
    if (shift) push(SDL_KEYDOWN, SDLK_LSHIFT);
    push(SDL_KEYDOWN, key);
    runtime->frame();
    push(SDL_KEYUP, key);
    if (shift) push(SDL_KEYUP, SDLK_LSHIFT);
    runtime->frame();
  }
  // Each character as a real key press with the text SDL makes of it.
  void typeText(const std::string& text) {
    for (char c : text) {
      push(SDL_KEYDOWN, static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c))));
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.text[0] = c;
      SDL_PushEvent(&e);
      runtime->frame();
      push(SDL_KEYUP, static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c))));
      runtime->frame();
    }
  }
  std::string focus() { return runtime->keyboardFocus().targetName(); }
  // Tab until the focus ring is on `name` (at most `limit` presses).
  bool tabTo(const std::string& name, int limit = 40) {
    for (int i = 0; i < limit && focus() != name; ++i) press(SDLK_TAB);
    return focus() == name;
  }
  bool sceneIs(const std::string& name) { return platform::scenes::currentName() == name; }
  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }

  std::unique_ptr<platform::sdl::WindowBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_F(KeyboardWindow, AWholeSessionByKeys) {
  ASSERT_TRUE(runtime->loadSceneNow("main"));
  ASSERT_TRUE(runUntil([&] { return runtime->scene() != nullptr; }));
  EXPECT_EQ(focus(), "none");
  ASSERT_TRUE(tabTo("toPlayCpu"));
  press(SDLK_RETURN);
  ASSERT_TRUE(runUntil([&] { return sceneIs("playCpu"); }));
  ASSERT_TRUE(tabTo("avvia"));
  press(SDLK_SPACE);
  ASSERT_TRUE(runUntil([&] { return sceneIs("scena") && game().waitingForTouch(); }));
  for (SDL_Keycode k : {SDLK_UP, SDLK_RETURN, SDLK_UP, SDLK_UP, SDLK_RETURN}) press(k);
  ASSERT_TRUE(runUntil([&] { return game().moves.size() == 2 && game().waitingForTouch(); }));
  EXPECT_EQ(game().moves[0].move, "e2e4");
  // A typed move: the letters open the move box, Backspace mends, Enter plays.
  typeText("Nf4");
  EXPECT_TRUE(game().moveBoxOpen);
  press(SDLK_BACKSPACE);
  typeText("3");
  EXPECT_EQ(game().moveBoxText, "Nf3");
  press(SDLK_RETURN);
  ASSERT_TRUE(runUntil([&] { return game().moves.size() == 4 && game().waitingForTouch(); }));
  EXPECT_EQ(game().moves[2].move, "g1f3");
  EXPECT_FALSE(game().moveBoxOpen);
  press(SDLK_ESCAPE);
  ASSERT_TRUE(game().isAskingConfirm);
  ASSERT_TRUE(tabTo("yesButton", 10));
  press(SDLK_RETURN);
  ASSERT_TRUE(runUntil([&] { return sceneIs("main"); }));
  ASSERT_TRUE(tabTo("toHistory"));
  press(SDLK_RETURN);
  ASSERT_TRUE(runUntil([&] { return sceneIs("history"); }));
  press(SDLK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return sceneIs("main"); }));
  ASSERT_TRUE(tabTo("toSettings"));
  press(SDLK_RETURN);
  ASSERT_TRUE(runUntil([&] { return sceneIs("settings"); }));
  // Backwards from the first control: the last one, the back button.
  press(SDLK_TAB, true);
  EXPECT_EQ(focus(), "backButton");
  ASSERT_TRUE(tabTo("speechToggle"));
  press(SDLK_SPACE);
  EXPECT_TRUE(features::readAloud);
  EXPECT_EQ(platform::prefs::getInt("readAloud", 0), 1);
  press(SDLK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return sceneIs("main"); }));
}

}  // namespace
