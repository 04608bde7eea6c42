// From a move to its speech request: the holder's move entering the match through moveIntent on
// the real screen, until the speaker is handed the move's words (the desktop speaker only queues
// them for its worker). Knight moves back and forth, on a fresh screen before a repetition ends
// the match.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "screens/scene_registry.h"
#include "services/speaker.h"
#include "settings/features.h"

namespace {

using settings::features;
using Clock = std::chrono::steady_clock;

struct StampingSpeaker : services::Speaker {
  State state() const override { return State::ready; }
  void say(const std::string&, const std::string&, bool) override { saidAt = Clock::now(); }
  Clock::time_point saidAt;
};

struct Screen {
  platform::headless::HeadlessBackend backend;
  platform::Runtime runtime{backend};
  core::uiGame* game = nullptr;

  Screen() {
    platform::log::setEcho(false);
    platform::prefs::reset();
    scenes::registerAll();
  }
  void open() {
    features::resetToInitialValues();
    features::whiteFirst = true;
    features::userColor = true;
    features::readAloud = true;
    runtime.loadSceneNow("scena");
    game = dynamic_cast<core::uiGame*>(runtime.scene()->controller());
    settle();
  }
  void settle() {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!(game->alreadyReady && game->waitingForTouch()) && Clock::now() < deadline) {
      runtime.frame();
      if (!game->uci || !game->uci->uciReady) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

void BM_MoveToSpeechRequest(benchmark::State& state) {
  static const char* const line[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  auto speaker = std::make_shared<StampingSpeaker>();
  services::speaker().install(speaker);
  Screen screen;
  screen.open();
  size_t played = 0;
  for (auto _ : state) {
    if (played == 8) {
      state.PauseTiming();
      screen.open();
      played = 0;
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    if (!screen.game->moveIntent(line[played % 4])) state.SkipWithError("move refused");
    state.SetIterationTime(std::chrono::duration<double>(speaker->saidAt - start).count());
    ++played;
    state.PauseTiming();
    screen.settle();
    state.ResumeTiming();
  }
  services::speaker().install(nullptr);
}
BENCHMARK(BM_MoveToSpeechRequest)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
