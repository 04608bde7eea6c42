// Saving and loading a saved match of 300 moves, logging one more match into a history of
// 10 000 (goals: under 1 ms each, and under 20 ms), and reading a history of 100 000 rows (goal:
// under 50 ms). Files go to a fresh folder under /tmp, so the
// figures include the flush to disk that every save makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/scroll_list.h"
#include "platform/runtime.h"
#include "screens/scene_registry.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"

namespace {

// The process id in the name keeps two runs at the same time apart, while the benchmarks of one
// process share one path. A benchmark that saves calls this before its first save, so that the
// files land here and not in the user's data folder, and removes the folder at its end, so that
// the next one starts empty.
std::filesystem::path benchFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("quorvath-storage-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  platform::folders::setData(folder);
  platform::log::setEcho(false);
  return folder;
}

// Every field comes from the loop index or a constant, so equal counts give equal matches.
// `moveCount` must be at least 10, because the redo list copies the first ten moves.
core::AllGameData matchOf(int moveCount) {
  core::AllGameData g;
  const char* texts[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "e7e8q"};
  for (int i = 0; i < moveCount; ++i) {
    // The remainders vary the rows: move 20 takes "e7e8q" (20 % 7 = 6, which also sets the flag),
    // then 20, 140 % 32 = 12, true, 7 and 20. Where the index is no multiple of 5, the third value
    // is -1.
    core::MoveInfo m(texts[i % 7], i % 32, i % 5 == 0 ? (i * 7) % 32 : -1, i % 7 == 6, i % 13, i % 50);
    g.moves.push_back(m);
  }
  g.redoMoves.assign(g.moves.begin(), g.moves.begin() + 10);
  // Keeps each cell within 0 to 12: the far corner gives 14 % 13 = 1.
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r) g.board[c][r] = g.startingChessboard[c][r] = (c + r) % 13;
  g.startpos = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  g.cellCheck = std::pair{4, 0};
  g.level = 12;
  return g;
}

void BM_SaveMatchOf300Moves(benchmark::State& state) {
  auto folder = benchFolder();
  auto match = matchOf(300);
  for (auto _ : state) benchmark::DoNotOptimize(storage::StorageHandler::saveData(match, "allGameData1"));
  // The size has to be read before the folder goes.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "allGameData1.bin"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveMatchOf300Moves)->Unit(benchmark::kMicrosecond);

void BM_LoadMatchOf300Moves(benchmark::State& state) {
  auto folder = benchFolder();
  storage::StorageHandler::saveData(matchOf(300), "allGameData1");
  for (auto _ : state) {
    auto loaded = storage::loadDataAs<core::AllGameData>("allGameData1");
    // An empty result or a wrong count marks the run as failed, so that a load that broke off
    // early cannot pass for a fast one.
    if (!loaded || loaded->moves.size() != 300) state.SkipWithError("the match did not come back");
    benchmark::DoNotOptimize(loaded);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadMatchOf300Moves)->Unit(benchmark::kMicrosecond);

// The encoding alone, without the file and its flush.
void BM_EncodeDecodeMatchOf300Moves(benchmark::State& state) {
  auto match = matchOf(300);
  for (auto _ : state) {
    auto bytes = storage::encodeStoredObject(match);
    benchmark::DoNotOptimize(storage::decodeStoredObject(bytes));
  }
}
BENCHMARK(BM_EncodeDecodeMatchOf300Moves)->Unit(benchmark::kMicrosecond);

// One logged match: the history is read, one row longer, written again.
void BM_AppendToHistoryOf10000(benchmark::State& state) {
  auto folder = benchFolder();
  storage::History history;
  // The LL suffix makes the product 64 bits wide: in a 32-bit int it would overflow from row 4 on
  // (2 400 000 000).
  for (int i = 0; i < 10'000; ++i)
    history.push_back({platform::DateTime::fromTicks(638'000'000'000'000'000 + i * 600'000'000LL),
                       platform::TimeSpan::fromSeconds(300 + i % 3000), static_cast<uint8_t>(1 + i % 20),
                       static_cast<uint8_t>(i % 3)});
  storage::StorageHandler::saveData(history, storage::kHistoryFile);
  // Later than every row above, whose last tick count is 638 005 999 400 000 000.
  storage::OneRecord row{platform::DateTime::fromTicks(639'000'000'000'000'000), platform::TimeSpan::fromSeconds(95), 7, 1};
  for (auto _ : state) {
    state.PauseTiming();
    // Without this each iteration would append to a longer history than the one before. The clock
    // is stopped meanwhile, so the rewrite is not counted.
    storage::StorageHandler::saveData(history, storage::kHistoryFile);  // back to 10 000 rows
    state.ResumeTiming();
    benchmark::DoNotOptimize(storage::appendToHistory(row));
  }
  // Taken after the last append, so the size includes the added row.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "historyData.bin"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendToHistoryOf10000)->Unit(benchmark::kMillisecond);

// The same row pattern as in the append benchmark, for any count; zero gives an empty history.
storage::History historyOf(int64_t rows) {
  storage::History history;
  for (int64_t i = 0; i < rows; ++i)
    history.push_back({platform::DateTime::fromTicks(638'000'000'000'000'000 + i * 600'000'000LL),
                       platform::TimeSpan::fromSeconds(static_cast<double>(300 + i % 3000)),
                       static_cast<uint8_t>(1 + i % 20), static_cast<uint8_t>(i % 3)});
  return history;
}

// A history of N rows read from its file into records, as the history screen opens it.
void BM_ReadHistory(benchmark::State& state) {
  auto folder = benchFolder();
  storage::StorageHandler::saveData(historyOf(state.range(0)), storage::kHistoryFile);
  for (auto _ : state) {
    auto loaded = storage::loadDataAs<storage::History>(storage::kHistoryFile);
    if (!loaded || loaded->size() != static_cast<size_t>(state.range(0))) state.SkipWithError("the history did not come back");
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "historyData.bin"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadHistory)->Arg(1000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The history screen opening on a history of N rows: one frame reads the file and builds every row.
void BM_OpenHistoryScreen(benchmark::State& state) {
  auto folder = benchFolder();
  storage::StorageHandler::saveData(historyOf(state.range(0)), storage::kHistoryFile);
  platform::headless::HeadlessBackend backend(900, 1600);
  platform::Runtime runtime(backend);
  scenes::registerAll();
  for (auto _ : state) {
    runtime.loadSceneNow("history");
    runtime.frame();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenHistoryScreen)->Arg(100)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One frame of the open history screen while the wheel scrolls it by a notch.
void BM_ScrollHistoryScreen(benchmark::State& state) {
  auto folder = benchFolder();
  storage::StorageHandler::saveData(historyOf(state.range(0)), storage::kHistoryFile);
  platform::headless::HeadlessBackend backend(900, 1600);
  platform::Runtime runtime(backend);
  scenes::registerAll();
  runtime.loadSceneNow("history");
  runtime.frame();
  // The list's rectangle is read next, so the layout has to be up to date first.
  runtime.ensureLayout();
  auto* records = runtime.find("records");
  // The rectangle is in canvas units and the event in screen pixels, hence the scale factor.
  auto at = records->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
  float notch = -1;
  for (auto _ : state) {
    auto* list = records->getComponent<platform::ScrollList>();
    // Turns round at either end, so that a long run keeps scrolling instead of timing a list stuck
    // at its limit. If nothing can scroll, both tests hold and the second one wins.
    if (list->offset() >= list->maxOffset()) notch = 1;
    if (list->offset() <= 0) notch = -1;
    // Queued before the frame, so that this same frame handles it.
    platform::input::queue({platform::InputEvent::Kind::wheel, 0, at, {}, {0, notch}});
    runtime.frame();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScrollHistoryScreen)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
