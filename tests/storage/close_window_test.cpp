// Leaving the game in a real window by the ways people leave a desktop program: the window's
// close (SDL_QUIT, the window's close event), Ctrl+Q and SIGTERM. A match in progress is saved as
// the quit dialog saves it and resumes from the pre-game screen's load button; a match that ended
// on time just before is in the history.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "core/game_store.h"
#include "core/ui_game.h"
#include "data_folder_fixture.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "platform/termination.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "storage/file_game_store.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"

namespace storage_tests {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using settings::features;

enum class Leaving { quitEvent, windowClose, ctrlQ, sigterm };

std::string nameOf(Leaving how) {
  switch (how) {
    case Leaving::quitEvent: return "QuitEvent";
    case Leaving::windowClose: return "WindowCloseEvent";
    case Leaving::ctrlQ: return "CtrlQ";
    case Leaving::sigterm: return "Sigterm";
  }
  return "?";
}

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

class CloseWindow : public ::testing::TestWithParam<Leaving> {
 protected:
  void SetUp() override {
    platform::frametime::reset();
    platform::input::reset();
    platform::termination::reset();
    features::resetToInitialValues();
    features::whiteFirst = true;
    features::userColor = true;
    features::cpuColor = false;
    features::minTime = features::maxTime = 0;
    features::level = 3;
    now = DateTime::fromCivil({2026, 12, 31, 18, 0, 0});
    platform::clock::setSource([this] { return now; });
    core::setGameStore(std::make_shared<storage::FileGameStore>());
  }
  void TearDown() override {
    runtime.reset();
    backend.reset();
    platform::clock::setSource({});
    core::setGameStore(nullptr);
    platform::termination::reset();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
  }

  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }

  bool runUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime->frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  void tap(const std::string& name) {
    runtime->ensureLayout();
    auto* o = runtime->find(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    const auto at = o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
    platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, {}});
    runtime->frame();
    platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at, {}});
    runtime->frame();
  }

  // A click on a cell, as SDL reports the mouse (window coordinates, y down).
  void click(const std::string& cell) {
    runtime->ensureLayout();
    auto* o = runtime->find(cell);
    ASSERT_NE(o, nullptr) << cell;
    const auto px = o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(px.x);
      e.button.y = platform::screen::height() - 1 - static_cast<int>(px.y);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
      for (int i = 0; i < 2; ++i) runtime->frame();
    }
  }

  // The game screen in a window, ready for the holder's first move.
  void openWindowOnTheGame() {
    backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
    if (!backend) GTEST_SKIP() << "no display for a window";
    // Other tests' windows come and go on the same display: their focus changes would cancel
    // the touches of this one. The close event is let through when it is sent.
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    runtime = std::make_unique<platform::Runtime>(*backend);
    scenes::registerAll();
    ASSERT_TRUE(runtime->loadSceneNow("scena"));
    ASSERT_TRUE(runUntil([this] { return game().waitingForTouch() && !game().waitingForUICreation; }));
  }

  // Leaves the game as `how` does, then runs frames as the game's loop does until it sees the
  // quit, and the quit step.
  void leave(Leaving how) {
    switch (how) {
      case Leaving::quitEvent: {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        break;
      }
      case Leaving::windowClose: {
        SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
        break;
      }
      case Leaving::ctrlQ:
        pushKey(SDL_KEYDOWN, SDLK_LCTRL);
        pushKey(SDL_KEYDOWN, SDLK_q);
        break;
      case Leaving::sigterm:
        platform::termination::installHandler();
        std::raise(SIGTERM);
        break;
    }
    for (int i = 0; i < 10 && !runtime->quitRequested(); ++i) runtime->frame();
    ASSERT_TRUE(runtime->quitRequested());
    runtime->shutdown();
    runtime.reset();
    backend.reset();
    platform::termination::reset();
  }

  // A later start of the game, headless, on the same folders.
  void startAgain() {
    platform::frametime::reset();
    platform::input::reset();
    features::resetToInitialValues();
    features::minTime = features::maxTime = 0;
    backend = std::make_unique<platform::headless::HeadlessBackend>(900, 1600);
    runtime = std::make_unique<platform::Runtime>(*backend);
    scenes::registerAll();
  }

  DataFolder data;
  DateTime now;
  std::unique_ptr<platform::Backend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_P(CloseWindow, AMatchInProgressResumesFromTheLoadButton) {
  features::isCpuPlaying = false;  // two people: both moves by touch
  openWindowOnTheGame();
  if (IsSkipped() || HasFatalFailure()) return;
  for (const char* move : {"4143", "4644"}) {  // e2e4, e7e5
    const std::string cells = move;
    click(cells.substr(0, 2));
    click(cells.substr(2, 2));
    ASSERT_TRUE(runUntil([this] { return game().waitingForTouch(); })) << move;
  }
  ASSERT_EQ(game().moves.size(), 2u);
  leave(GetParam());
  if (HasFatalFailure()) return;

  startAgain();
  platform::prefs::setInt("consentAsked", 2);
  platform::prefs::setInt("graphicChosen", 1);
  ASSERT_TRUE(runtime->loadSceneNow("playFriend"));
  runtime->frame();
  runtime->frame();
  tap("load");
  ASSERT_TRUE(runUntil([this] {
    const std::string scene = platform::scenes::currentName();
    return (scene == "scena" || scene == "real") && game().alreadyReady && !game().mustDevicesBeSynch;
  }));
  auto& g = game();
  EXPECT_EQ(g.board[4][3], core::pedoneBianco);
  EXPECT_EQ(g.board[4][4], core::pedoneNero);
  EXPECT_EQ(g.board[4][1], core::vuoto);
  EXPECT_EQ(g.player, core::bianco);
  EXPECT_EQ(g.playerMoves, (std::array<int, 2>{1, 1}));
}

TEST_P(CloseWindow, AMatchLostOnTimeJustBeforeIsInTheHistory) {
  features::isCpuPlaying = true;
  features::timedGame = true;
  features::timing = 0;
  openWindowOnTheGame();
  if (IsSkipped() || HasFatalFailure()) return;
  // The clock task has taken the start of the turn once the total time shows.
  ASSERT_TRUE(runUntil([this] { return game().globalTime->text().starts_with("0h "); }));
  now += TimeSpan::fromSeconds(301);  // the holder, white, lets the clock run out
  ASSERT_TRUE(runUntil([this] { return game().matchFinished; }));
  EXPECT_EQ(game().matchEndType, "tempo esaurito");
  leave(GetParam());
  if (HasFatalFailure()) return;

  const auto rows = storage::readHistory();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].risultato, 0);  // lost
  EXPECT_EQ(rows[0].difficolta, 3);
  EXPECT_FALSE(storage::StorageHandler::existFile(features::gameDataKey1)) << "a finished match is not saved";
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseWindow,
                         ::testing::Values(Leaving::quitEvent, Leaving::windowClose, Leaving::ctrlQ, Leaving::sigterm),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace storage_tests
