// Window frames of the game screen while the engine searches at level 20 on its own threads, and
// with the engine at rest:
// each frame drawn in full (the worst case: an animation changing each frame) or only as the game
// draws it, through the real window passes, the swap included and the pacer's wait left out. Reports the
// median and the largest frame of each run besides Google Benchmark's mean.
// Needs a display and the engine; with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/scenes/scena_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/scene_registry.h"
#include "settings/features.h"
#include "support/unpaced_backend.h"

namespace {

using settings::features;

bool searching(const core::uiGame& g) { return g.uci && g.uci->searchStarted.load(); }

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
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
}

BENCHMARK_CAPTURE(BM_FrameOfTheGameScreen, duringLevel20Search_everyFrameDrawn, true, true)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
// The frames as the game draws them: only when something changed (the clock, each second).
BENCHMARK_CAPTURE(BM_FrameOfTheGameScreen, duringLevel20Search_asDrawn, true, false)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
// Every frame drawn with the engine at rest, to tell the search's share from the drawing's.
BENCHMARK_CAPTURE(BM_FrameOfTheGameScreen, engineAtRest_everyFrameDrawn, false, true)
    ->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
