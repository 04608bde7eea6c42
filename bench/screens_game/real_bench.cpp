// The 3D game screen "real" in a 1280 x 720 window with all 32 pieces: one frame while the board
// turns (every frame drawn; `medianMs` and `maxMs` are the run's median and slowest frame, wall
// time), one frame while nothing changes (nothing drawn), and the time from asking for the scene
// to its first drawn frame with the models on the board; and a board turn as the player sees it,
// frames paced by the window at 60 a second (`turnMs`: from its first step to its 18th, designed
// 17 steps of two frames, 567 ms; `framesPerStep`). Needs a display; with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/scenes/scenes_bench
// Frames are not paced: the time is the frame's own work, the swap included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "screens/game/real_scene.h"
#include "support/unpaced_backend.h"
#include "settings/features.h"
#include "screens/game/ui_game_3d.h"

namespace {

using benchsupport::UnpacedBackend;
using Clock = std::chrono::steady_clock;

struct Screen {
  std::unique_ptr<platform::sdl::WindowBackend> window;
  std::unique_ptr<UnpacedBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
  screens::game::uiGame3D* game = nullptr;
};

int modelCount(const screens::game::uiGame3D& g) {
  return static_cast<int>(std::count_if(g.pawns3D.begin(), g.pawns3D.end(), [](auto& m) { return bool(m); }));
}

// Opens "real" for two people at 1280 x 720 and runs frames until the models stand; `paced`
// leaves the frames to the window's own pacing.
bool openReal(Screen& s, bool paced = false) {
  platform::log::setEcho(false);
  platform::prefs::reset();
  settings::features::resetToInitialValues();
  settings::features::isCpuPlaying = false;
  s.window = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!s.window) return false;
  s.backend = std::make_unique<UnpacedBackend>(*s.window);
  s.runtime = paced ? std::make_unique<platform::Runtime>(*s.window) : std::make_unique<platform::Runtime>(*s.backend);
  platform::scenes::registerBuilder("real", screens::game::buildReal);
  if (!s.runtime->loadSceneNow("real")) return false;
  s.window->resizeWindow(1280, 720);
  for (int i = 0; i < 120 && platform::screen::size() != platform::Vec2(1280, 720); ++i) s.runtime->frame();
  s.game = dynamic_cast<screens::game::uiGame3D*>(s.runtime->scene()->controller());
  for (int i = 0; i < 120 && s.game && modelCount(*s.game) < 32; ++i) s.runtime->frame();
  return s.game && modelCount(*s.game) == 32;
}

void BM_Frame3D(benchmark::State& state, bool turning) {
  Screen s;
  if (!openReal(s)) {
    state.SkipWithError("no display for a window, or the screen did not build");
    return;
  }
  for (int i = 0; i < 10; ++i) s.runtime->frame();
  platform::GameObject* board = s.game->pivotChessboard->parent();
  const auto before = s.window->stats();
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (turning) board->node().rotate({0, 1, 0}, 10);
    s.runtime->frame();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const auto after = s.window->stats();
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(after.framesDrawn - before.framesDrawn),
                                               benchmark::Counter::kAvgIterations);
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  state.counters["medianMs"] = frames[frames.size() / 2];
  state.counters["maxMs"] = frames.back();
}

// From the scene request to the first frame drawn with the 32 models (the view is built in the
// after-render step of the scene's first frame, so that is its second frame).
void BM_FirstFrame(benchmark::State& state) {
  Screen s;
  if (!openReal(s)) {
    state.SkipWithError("no display for a window, or the screen did not build");
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    s.runtime->requestSceneLoad("real");
    s.runtime->frame();  // the old scene's last frame loads the new one at its end
    s.game = nullptr;
    for (int i = 0; i < 60; ++i) {
      const auto drawn = s.window->stats().framesDrawn;
      s.runtime->frame();
      s.game = dynamic_cast<screens::game::uiGame3D*>(s.runtime->scene()->controller());
      if (s.game && modelCount(*s.game) == 32 && s.window->stats().framesDrawn > drawn) break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

// One turn of the board to the other side, as its button asks for it, at the window's own pace.
void BM_BoardTurn(benchmark::State& state) {
  Screen s;
  if (!openReal(s, true)) {
    state.SkipWithError("no display for a window, or the screen did not build");
    return;
  }
  for (int i = 0; i < 30; ++i) s.runtime->frame();
  std::vector<double> turns;
  double frames = 0;
  for (auto _ : state) {
    // The first step is taken at once, between two frames, as the button's frame would.
    const Clock::time_point firstStep = Clock::now();
    s.game->changeViewButton(-1);
    Clock::time_point lastStep = firstStep;
    int counted = 0;
    for (int i = 0; i < 240 && s.game->alreadyRotating; ++i) {
      const size_t before = s.game->turnSteps().size();
      const auto start = Clock::now();
      s.runtime->frame();
      if (s.game->turnSteps().size() > before) lastStep = start;
      ++counted;
    }
    turns.push_back(std::chrono::duration<double, std::milli>(lastStep - firstStep).count());
    frames += counted;
    for (int i = 0; i < 10; ++i) s.runtime->frame();
  }
  std::sort(turns.begin(), turns.end());
  state.counters["turnMs"] = turns[turns.size() / 2];
  state.counters["slowestTurnMs"] = turns.back();
  state.counters["framesPerStep"] = frames / static_cast<double>(turns.size()) / screens::game::uiGame3D::kTurnSteps;
}

BENCHMARK(BM_BoardTurn)->Unit(benchmark::kMillisecond)->Iterations(6)->Repetitions(3);
BENCHMARK_CAPTURE(BM_Frame3D, boardTurning, true)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Frame3D, nothingChanges, false)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
