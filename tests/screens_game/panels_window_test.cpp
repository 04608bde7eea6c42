// The game screen's panels in a real window, worked with the mouse and keys as SDL reports them:
// the button that opened a panel closes it, so do its close control and Escape (the topmost
// first, before the quit question), and a press that starts on an open panel reaches nothing
// under it, however far it drags.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/ui_game.h"
#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "settings/game_options.h"
#include "support/sdl_mouse.h"

namespace {

using settings::features;
using testing_support::mouseClick;
using testing_support::mouseDrag;
using testing_support::pushKey;

class PanelsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::prefs::reset();
    platform::frametime::reset();
    platform::input::reset();
    features::resetToInitialValues();
    features::isCpuPlaying = false;
    features::minTime = features::maxTime = 0;
    features::whiteFirst = true;
    backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
    if (!backend) GTEST_SKIP() << "no display for a window";
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);  // other windows' focus changes stay out
    runtime = std::make_unique<platform::Runtime>(*backend);
    scenes::registerAll();
    ASSERT_TRUE(runtime->loadSceneNow("scena"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(game().alreadyReady && game().waitingForTouch())) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      runtime->frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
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
  SDL_Point at(const std::string& name) { return testing_support::windowPointOf(*runtime, name); }
  void click(const std::string& name) {
    mouseClick(at(name), [this] { frame(); });
    frame();
  }
  void escape() {
    pushKey(SDLK_ESCAPE);
    frames(2);
  }
  bool shown(const char* name) {
    auto* o = runtime->find(name);
    return o && o->activeInHierarchy();
  }
  // A cell holding a piece of the side to move whose centre lies on `panel`.
  std::string ownPieceCellUnder(const char* panel) {
    runtime->ensureLayout();
    const auto* card = runtime->find(panel);
    for (int riga = 0; riga < 8; ++riga)
      for (int col = 0; col < 8; ++col) {
        const std::string cell{static_cast<char>('0' + col), static_cast<char>('0' + riga)};
        const auto centre = runtime->find(cell)->rect().canvasCenter();
        const auto p = core::getInfo(col, riga, game().board[col][riga]);
        if (p.tipo != 0 && p.colore == game().player && card->rect().containsCanvasPoint(centre)) return cell;
      }
    return {};
  }

  std::unique_ptr<platform::sdl::WindowBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_F(PanelsWindow, EachPanelClosesByItsButtonItsCloseControlAndEscape) {
  struct Case {
    const char* opener;
    const char* panel;
    const char* closer;
  };
  for (const Case c : {Case{"settingsButton", "settingsObject", "closeSettings"},
                       Case{"boardButton", "boardButtons", "closeBoardButtons"}}) {
    SCOPED_TRACE(c.panel);
    click(c.opener);
    ASSERT_TRUE(shown(c.panel));
    click(c.opener);
    EXPECT_FALSE(shown(c.panel)) << "a second click on its button closes it";
    click(c.opener);
    ASSERT_TRUE(shown(c.panel));
    click(c.closer);
    EXPECT_FALSE(shown(c.panel));
    click(c.opener);
    escape();
    EXPECT_FALSE(shown(c.panel));
    EXPECT_FALSE(game().isAskingConfirm) << "Escape closed the panel and asked nothing";
  }
  // The close control of the end panel shows the board; Escape does the same.
  auto& g = game();
  g.matchFinishes(true);
  frames(2);
  ASSERT_TRUE(shown("endCanvas"));
  click("closeEndCanvas");
  EXPECT_FALSE(shown("endCanvas"));
  EXPECT_TRUE(g.endBoardVisible);
  click("eyeEnd");
  ASSERT_TRUE(shown("endCanvas"));
  escape();
  EXPECT_FALSE(shown("endCanvas"));
}

TEST_F(PanelsWindow, EscapeClosesTheTopmostFirstThenLetsGoThenAsksToQuit) {
  auto& g = game();
  click("41");
  ASSERT_FALSE(g.primaSelezione) << "e2 selected";
  click("settingsButton");
  click("boardButton");  // the options close as the other panel opens
  click("settingsButton");
  ASSERT_TRUE(shown("settingsObject"));
  g.boardButtonsChoice = true;  // both open: the options card stands over the other
  g.boardButtons->setActive(true);
  frames(1);

  escape();
  EXPECT_FALSE(shown("settingsObject"));
  EXPECT_TRUE(shown("boardButtons"));
  escape();
  EXPECT_FALSE(shown("boardButtons"));
  EXPECT_FALSE(g.primaSelezione) << "the piece is still held";
  escape();
  EXPECT_TRUE(g.primaSelezione);
  EXPECT_FALSE(g.isAskingConfirm);
  escape();
  EXPECT_TRUE(g.isAskingConfirm);
  EXPECT_EQ(g.actionToConfirm, core::action::quit);
  escape();
  EXPECT_FALSE(g.isAskingConfirm);
  EXPECT_FALSE(shown("conferma"));
}

TEST_F(PanelsWindow, APressOnAnOpenPanelReachesNothingUnderIt) {
  auto& g = game();
  click("settingsButton");
  ASSERT_TRUE(shown("settingsObject"));
  auto& options = *g.gameOptions;
  const bool lastMove = options.showMovements;
  const std::string under = ownPieceCellUnder("settingsObject");
  ASSERT_FALSE(under.empty()) << "no piece of the side to move under the options card";
  // Dragged from a piece hidden by the card one square up, and along a toggle's row.
  const std::string above{under[0], static_cast<char>(under[1] + 1)};
  mouseDrag(at(under), at(above), [this] { frame(); });
  frames(3);
  const SDL_Point row = at("showMovementsToggle");
  mouseDrag({row.x - 150, row.y}, {row.x + 150, row.y}, [this] { frame(); });
  frames(3);
  EXPECT_EQ(options.showMovements, lastMove) << "a drag across a toggle is not a click on it";
  EXPECT_TRUE(g.primaSelezione) << "no piece was taken through the card";
  EXPECT_TRUE(g.moves.empty());
  EXPECT_TRUE(shown("settingsObject")) << "a press on the card keeps it open";
  // A click on the toggle still works it.
  click("showMovementsToggle");
  EXPECT_NE(options.showMovements, lastMove);
}

}  // namespace
