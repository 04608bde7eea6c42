// Window frames of the game screen while the engine searches at level 20 on its own threads, and
// with the engine at rest:
// each frame drawn in full (the worst case: the whole screen changing each frame) or only as the
// game draws it, through the real window passes, the swap included and the pacer's wait left out.
// The frames as the game draws them are paced at 60 a second, so that the total time ticks and
// the engine's moves land and animate as in play. Reports the median and the largest frame of
// each run besides Google Benchmark's mean.
// Needs a display and the engine; with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/scenes/scena_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "support/unpaced_backend.h"

namespace {

using settings::features;

bool searching(const core::uiGame& g) { return g.uci && g.uci->searchStarted.load(); }

void report(benchmark::State& state, std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
}

// Every frame of play at 60 a second: the engine's move searched, animated and landed, then
// the holder's hints searched one after another, so that a level-20 search runs nearly always.
void playPaced(benchmark::State& state, platform::sdl::WindowBackend& window, platform::Runtime& runtime,
               core::uiGame& g, std::vector<double>& ms) {
  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16667);
  // Past the start-up: the first frames build the view and make the relief pictures.
  for (int i = 0; i < 120 || !searching(g); ++i) {
    if (g.waitingForTouch() && !searching(g)) g.hintButton();
    const auto t0 = clock::now();
    runtime.frame();
    std::this_thread::sleep_until(t0 + frame);
  }
  long long searchingFrames = 0;
  double slowest = 0;
  for (auto _ : state) {
    if (g.waitingForTouch() && !searching(g)) g.hintButton();
    searchingFrames += searching(g) ? 1 : 0;
    const auto before = window.stats();
    const long long drawnBefore = before.framesDrawn;
    const auto spritesBefore = before.spritesMade, textsBefore = before.textRenders;
    const auto t0 = clock::now();
    runtime.frame();
    const double took = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    if (took > slowest) {
      // What the slowest frame drew: the pixels its redraw covered, none if it drew nothing.
      slowest = took;
      const auto stats = window.stats();
      state.counters["slowest_frame_pixels"] =
          stats.framesDrawn > drawnBefore ? static_cast<double>(stats.lastPixelsDrawn) : 0.0;
      state.counters["slowest_frame_sprites_made"] = static_cast<double>(stats.spritesMade - spritesBefore);
      state.counters["slowest_frame_texts_made"] = static_cast<double>(stats.textRenders - textsBefore);
    }
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
    std::this_thread::sleep_until(t0 + frame);
  }
  state.counters["searching_frames"] = static_cast<double>(searchingFrames);
}

void BM_FrameOfTheGameScreen(benchmark::State& state, bool search, bool redrawEveryFrame) {
  platform::log::setEcho(false);
  auto window = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!window) {
    state.SkipWithError("no display for a window");
    return;
  }
  benchsupport::UnpacedBackend backend(*window);
  platform::Runtime runtime(backend);
  features::resetToInitialValues();
  features::isCpuPlaying = search;
  features::level = 20;
  features::whiteFirst = true;
  features::userColor = false;  // the engine plays white and moves first
  features::cpuColor = true;
  features::minTime = features::maxTime = 0;
  scenes::registerAll();
  runtime.loadSceneNow("scena");
  auto& g = *static_cast<core::uiGame*>(runtime.scene()->controller());
  std::vector<double> ms;
  if (!redrawEveryFrame) {
    playPaced(state, *window, runtime, g, ms);
    report(state, ms);
    return;
  }
  for (auto _ : state) {
    // Keep a level-20 search running: the engine's own move, then hints for the holder.
    while (search ? !searching(g) : !g.waitingForTouch()) {
      if (search && g.waitingForTouch()) g.hintButton();
      runtime.frame();
    }
    if (redrawEveryFrame) window->forceRedraw();
    const auto t0 = std::chrono::steady_clock::now();
    runtime.frame();
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
  }
  report(state, ms);
}

BENCHMARK_CAPTURE(BM_FrameOfTheGameScreen, duringLevel20Search_everyFrameDrawn, true, true)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
// The frames as the game draws them, paced: only what changed (the clock each second, the
// engine's moves, the hints), for 20 seconds of play.
BENCHMARK_CAPTURE(BM_FrameOfTheGameScreen, duringLevel20Search_asDrawn, true, false)
    ->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);
// Every frame drawn with the engine at rest, to tell the search's share from the drawing's.
BENCHMARK_CAPTURE(BM_FrameOfTheGameScreen, engineAtRest_everyFrameDrawn, false, true)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
