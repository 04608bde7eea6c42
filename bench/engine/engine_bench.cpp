// Speed of the engine library: "legalmove" through the C function, and perft(5) of the start
// position beside Stockfish's own "go perft 5" timed in the same run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/engine_library.h"
#include "engine/library/movegen.h"
#include "engine/library/stockfish_process.h"

namespace {

// A Ruy Lopez, 40 plies in: a full middle-game board.
const char* const middleGame =
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 "
    "e8g8 h2h3 c6a5 b3c2 c7c5 d2d4 d8c7 b1d2 c5d4 c3d4 a5c6 d2b3 a6a5 c1e3 a5a4 b3d2 c8d7 a1c1 c7b7 d2f1 "
    "f8c8 f1g3 g7g6 d1d2 e7f8\n";

double ownNodesPerSecond = 0, stockfishNodesPerSecond = 0;

void legalMoveAfter40Plies(benchmark::State& state) {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  library.uciCommand(middleGame, reply, sizeof reply);
  for (auto _ : state) {
    library.uciCommand("legalmove", reply, sizeof reply);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(legalMoveAfter40Plies);

// What the bridge does each time: the position command, then "legalmove".
void positionAndLegalMove(benchmark::State& state) {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  for (auto _ : state) {
    library.uciCommand(middleGame, reply, sizeof reply);
    library.uciCommand("legalmove", reply, sizeof reply);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(positionAndLegalMove);

// The same with the 40 moves replayed every time (a new game record each call).
void positionReplayedAndLegalMove(benchmark::State& state) {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  for (auto _ : state) {
    library.uciCommand("position startpos\n", reply, sizeof reply);
    library.uciCommand(middleGame, reply, sizeof reply);
    library.uciCommand("legalmove", reply, sizeof reply);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(positionReplayedAndLegalMove);

// "go" runs the library's own search inside the call when Stockfish cannot take the position
// (here a pawn on the first rank), capped at 20000 nodes: the longest a "go" keeps the library,
// and so the longest a main-thread legalMoves can wait for a search worker's pair.
void goOfAPositionStockfishCannotTake(benchmark::State& state) {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  for (auto _ : state) {
    library.uciCommand("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNP w kq - 0 1\n", reply, sizeof reply);
    library.bestMove(0, nullptr, 0);
    library.uciCommand("go nodes 20000", reply, sizeof reply);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(goOfAPositionStockfishCannotTake)->Unit(benchmark::kMillisecond);

// The same pair for a position Stockfish takes: "go" only writes to Stockfish. Each search is
// stopped and its answer awaited outside the timing, so that every "go" finds Stockfish idle.
void goOfAStockfishPosition(benchmark::State& state) {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  library.uciInit();
  while (library.uciCommand("isready", reply, sizeof reply), std::string(reply) != "readyok")
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (auto _ : state) {
    library.uciCommand(middleGame, reply, sizeof reply);
    library.bestMove(0, nullptr, 0);
    library.uciCommand("go nodes 20000", reply, sizeof reply);
    state.PauseTiming();
    library.uciCommand("stop", reply, sizeof reply);
    char answer[100];
    while (library.bestMove(1, answer, sizeof answer) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
  }
}
BENCHMARK(goOfAStockfishPosition)->Unit(benchmark::kMicrosecond);

void perft5(benchmark::State& state) {
  uint64_t nodes = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    chess::Position pos = chess::Position::startPosition();
    nodes += chess::perft(pos, 5);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ownNodesPerSecond = double(nodes) / seconds;
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(perft5)->Unit(benchmark::kMillisecond);

// Stockfish's "go perft 5", timed from the command to its "Nodes searched" line.
class StockfishPerft {
 public:
  bool start() {
    std::string path = chess::findStockfish();
    int toChild[2], fromChild[2];
    if (path.empty() || pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
    return send("uci") && !readUntil("uciok").empty();
  }
  ~StockfishPerft() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_) fclose(in_);
    if (out_) fclose(out_);
  }
  bool send(const char* line) { return std::fprintf(in_, "%s\n", line) > 0 && std::fflush(in_) == 0; }
  // Reads lines until one starts with `prefix`; returns it.
  std::string readUntil(const char* prefix) {
    char line[4096];
    while (std::fgets(line, sizeof line, out_))
      if (std::string(line).starts_with(prefix)) return line;
    return {};
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

void stockfishPerft5(benchmark::State& state) {
  StockfishPerft stockfish;
  if (!stockfish.start()) {
    state.SkipWithError("no Stockfish");
    return;
  }
  uint64_t nodes = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    stockfish.send("position startpos");
    stockfish.send("go perft 5");
    std::string line = stockfish.readUntil("Nodes searched");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nodes += std::stoull(line.substr(line.find(':') + 1));
  }
  stockfishNodesPerSecond = double(nodes) / seconds;
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(stockfishPerft5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (ownNodesPerSecond > 0 && stockfishNodesPerSecond > 0)
    std::printf("perft(5): ours %.1f Mnps, Stockfish %.1f Mnps, ratio ours/Stockfish %.2f\n", ownNodesPerSecond / 1e6,
                stockfishNodesPerSecond / 1e6, ownNodesPerSecond / stockfishNodesPerSecond);
  return 0;
}
