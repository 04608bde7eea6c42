// A whole review: the first 80 plies of a self-played test game, every position searched at the
// review's node budget by Stockfish on four worker threads, from the start of the first worker
// to the result on the "main" thread.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/pgn.h"
#include "core/review_runner.h"
#include "engine/library/stockfish_process.h"

namespace {

constexpr size_t kPlies = 80;

core::ReviewedGame eightyPlies() {
  std::ifstream in(QV_CORE_TEST_DATA "/self_play.pgn");
  std::stringstream text;
  text << in.rdbuf();
  for (const core::PgnGame& g : core::readPgn(text.str(), 1000).games) {
    if (g.chess960 || g.moves.size() < kPlies) continue;
    core::ReviewedGame game{g.startFen.empty() ? "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" : g.startFen,
                            false, {g.moves.begin(), g.moves.begin() + kPlies}};
    return game;
  }
  return {};
}

void BM_Review80Plies(benchmark::State& state) {
  if (chess::findStockfish().empty()) {
    state.SkipWithError("no Stockfish");
    return;
  }
  const core::ReviewedGame game = eightyPlies();
  if (game.moves.size() != kPlies) {
    state.SkipWithError("no game of 80 plies in the test data");
    return;
  }
  core::SideSummary white, black;
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    std::string failure;
    core::ReviewSetup setup;
    setup.workers = int(state.range(0));
    // The bench is its own main thread: posted calls run at once on the worker.
    setup.toMainThread = [](std::function<void()> call) { call(); };
    core::ReviewListener listener{{},
                                  [&](const core::GameReview& r) {
                                    std::lock_guard lock(mutex);
                                    white = r.white;
                                    black = r.black;
                                    over = true;
                                    ended.notify_all();
                                  },
                                  [&](const std::string& why) {
                                    std::lock_guard lock(mutex);
                                    failure = why;
                                    over = true;
                                    ended.notify_all();
                                  }};
    core::GameReviewer reviewer(game, listener, setup);
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return over; });
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    lock.unlock();
    reviewer.waitForWorkers(5);
  }
  state.counters["whiteAccuracy"] = white.accuracy;
  state.counters["blackAccuracy"] = black.accuracy;
  state.counters["blunders"] = white.blunders + black.blunders;
}
BENCHMARK(BM_Review80Plies)->Arg(4)->Arg(1)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
