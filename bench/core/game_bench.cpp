// The game screen's costs: one per-frame routine in the middle of a match, the rule checks after
// 200 moves, and a whole 40-move two-person match played by taps (time per move).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/ui_game.h"
#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"
#include "engine/library/position.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "screens/scene_registry.h"
#include "settings/features.h"

namespace {

using settings::features;

// A headless runtime with scene "scena" open for two people.
struct Screen {
  // Declared before runtime, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  platform::headless::HeadlessBackend backend;
  platform::Runtime runtime{backend};
  core::uiGame* game = nullptr;

  Screen() {
    platform::log::setEcho(false);
    platform::prefs::reset();
    // Each benchmark builds its own Screen in the same process, so the static flag keeps
    // registerAll to one run.
    static bool registered = false;
    if (!registered) scenes::registerAll();
    registered = true;
    open();
  }
  // Also called between timed matches to start over, so game is looked up again after each load.
  void open() {
    features::resetToInitialValues();
    features::whiteFirst = true;
    features::userColor = true;
    runtime.loadSceneNow("scena");
    game = dynamic_cast<core::uiGame*>(runtime.scene()->controller());
    until([&] { return !game->mustDevicesBeSynch && game->alreadyReady; });
  }
  // Tests done before each frame, so a condition that already holds runs none. After 30 seconds it
  // returns without a signal, and callers must check the outcome themselves.
  void until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      runtime.frame();
      // Sleeps just while the engine is not ready; after that, frames run back to back and no
      // sleep enters the timings.
      if (!game->uci->uciReady) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void tapCell(const std::string& square) {
    // A cell's object is named by zero-based file and rank digits: "e2" gives 4 and 1, so "41".
    auto* o = runtime.find(std::string{static_cast<char>('0' + square[0] - 'a'), static_cast<char>('0' + square[1] - '1')});
    runtime.ensureLayout();
    auto at = o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
    platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, std::string()});
    // A frame runs between press and release, so the two reach the game in separate frames.
    runtime.frame();
    platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at, std::string()});
    runtime.frame();
  }
  // Takes four characters, from-square then to-square: "g1f3" taps g1, then f3. The matchFinished
  // test stops the wait when the match is over.
  void play(const std::string& move) {
    tapCell(move.substr(0, 2));
    tapCell(move.substr(2, 2));
    until([&] { return game->waitingForTouch() || game->matchFinished; });
  }
};

// A line of random legal moves (no promotions) that ends neither in mate nor in stalemate.
std::vector<std::string> randomLine(int plies, unsigned seed) {
  std::mt19937 rng(seed);
  // A line that gets stuck early is thrown away. The generator is not reseeded, so the next
  // attempt draws different moves, yet the same seed gives the same result.
  for (;;) {
    chess::Position pos = chess::Position::startPosition();
    std::vector<std::string> line;
    while (static_cast<int>(line.size()) < plies) {
      chess::MoveList moves;
      chess::generateLegal(pos, moves);
      // Moves onto an occupied square are left out too, so the line can also break off where legal
      // moves remain.
      std::vector<chess::Move> quiet;
      for (auto m : moves)
        if (m.kind() != chess::MoveKind::promotion && pos.pieceOn(m.to()) == chess::noPiece) quiet.push_back(m);
      if (quiet.empty()) break;
      auto m = quiet[rng() % quiet.size()];
      line.push_back(chess::moveText(m, false));
      chess::Undo undo;
      pos.makeMove(m, undo);
    }
    if (static_cast<int>(line.size()) == plies) return line;
  }
}

void BM_PerFrameRoutine(benchmark::State& state) {
  Screen s;
  // 20 plies is an even number, so White is to move again when the timing starts.
  for (auto& m : randomLine(20, 7)) s.play(m);
  s.runtime.frame();
  for (auto _ : state) s.game->update();
  state.SetLabel(std::to_string(s.game->moves.size()) + " moves played, the holder's turn, no touch");
}
BENCHMARK(BM_PerFrameRoutine);

void BM_ChecksAfter200Moves(benchmark::State& state) {
  Screen s;
  // Knights out and back, 50 times: 200 plies the library replays on every legal-move request.
  std::vector<std::string> cycle{"g1f3", "g8f6", "f3g1", "f6g8"};
  // The moves go straight into the record, without taps or frames.
  for (int i = 0; i < 50; ++i)
    for (auto& m : cycle) s.game->moves.emplace_back(m, -1, -1, false, -1, 0);
  for (auto _ : state) {
    s.game->manageChecks();
    s.game->manageRepetitions();
    // Cleared so that each pass starts with the match not marked as finished, whatever the checks
    // set.
    s.game->matchFinished = false;
  }
}
BENCHMARK(BM_ChecksAfter200Moves);

// The repetition check alone, on the same 200 plies; the difference from the benchmark above is
// the share of manageChecks.
void BM_Repetitions200Moves(benchmark::State& state) {
  Screen s;
  std::vector<std::string> cycle{"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 50; ++i)
    for (auto& m : cycle) s.game->moves.emplace_back(m, -1, -1, false, -1, 0);
  for (auto _ : state) {
    s.game->manageRepetitions();
    s.game->matchFinished = false;
  }
}
BENCHMARK(BM_Repetitions200Moves);

void BM_TwoPersonMatchByTaps(benchmark::State& state) {
  const auto line = randomLine(80, 11);
  Screen s;
  for (auto _ : state) {
    state.PauseTiming();
    s.open();
    state.ResumeTiming();
    for (auto& m : line) s.play(m);
    // Also catches a move that was not accepted or timed out in play(), as the record is then
    // shorter than the line.
    if (s.game->moves.size() != line.size()) state.SkipWithError("the match ended early");
  }
  // The inverted rate is time divided by iterations times 80, so "per move" is the time of one
  // ply: 5 iterations share their time among 400.
  state.counters["per move"] =
      benchmark::Counter(static_cast<double>(line.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
  state.SetLabel("40 moves (80 plies), each two taps and its animation");
}
BENCHMARK(BM_TwoPersonMatchByTaps)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
