// The position editor's costs on the headless game screen: one per-frame routine while two
// fingers hold palette pieces over the board (touch step, two hit tests, highlights), and
// opening and cancelling the editor on the 32 pieces of the start position.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "screens/game/editor/raycast_manager.h"
#include "screens/scene_registry.h"
#include "settings/features.h"

namespace {

using platform::InputEvent;
using settings::features;

struct Screen {
  platform::headless::HeadlessBackend backend;
  platform::Runtime runtime{backend};
  core::uiGame* game = nullptr;

  Screen() {
    platform::log::setEcho(false);
    platform::prefs::reset();
    scenes::registerAll();
    features::resetToInitialValues();
    features::whiteFirst = true;
    features::userColor = true;
    runtime.loadSceneNow("scena");
    game = dynamic_cast<core::uiGame*>(runtime.scene()->controller());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((game->mustDevicesBeSynch || !game->alreadyReady) && std::chrono::steady_clock::now() < deadline) {
      runtime.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  platform::Vec2 centreOf(const std::string& name) {
    runtime.ensureLayout();
    return runtime.find(name)->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
  }
};

void BM_EditorFrameWithTwoDrags(benchmark::State& state) {
  Screen s;
  s.game->editButton();
  platform::input::queue({InputEvent::Kind::fingerDown, 1, s.centreOf("palette3"), {}});
  platform::input::queue({InputEvent::Kind::fingerDown, 2, s.centreOf("palette6"), {}});
  s.runtime.frame();
  // Each finger moves between two cells, so the highlight changes every frame.
  const platform::Vec2 a1 = s.centreOf("33"), a2 = s.centreOf("34"), b1 = s.centreOf("53"), b2 = s.centreOf("54");
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    platform::input::queue({InputEvent::Kind::fingerMove, 1, flip ? a1 : a2, {}});
    platform::input::queue({InputEvent::Kind::fingerMove, 2, flip ? b1 : b2, {}});
    s.runtime.frame();
  }
  if (screens::game::editor::RaycastManager::of(*s.game)->newPawns.size() != 2) state.SkipWithError("the drags ended");
  state.SetLabel("a whole frame: input, turn loop with the editor's steps, layout, draw list");
}
BENCHMARK(BM_EditorFrameWithTwoDrags)->Unit(benchmark::kMicrosecond);

// The same frame with the editor open and no finger down, for comparison.
void BM_EditorFrameIdle(benchmark::State& state) {
  Screen s;
  s.game->editButton();
  for (auto _ : state) s.runtime.frame();
}
BENCHMARK(BM_EditorFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_OpenAndCancelEditor(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.game->editButton();
    s.game->cancelEdit();
    s.runtime.frame();
  }
  state.SetLabel("32 copies made and destroyed, then one frame");
}
BENCHMARK(BM_OpenAndCancelEditor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
