// Speed and memory of the engine library: "legalmove" through the C function; perft of five
// positions beside Stockfish's own "go perft" of the same positions, timed in the same run (and a
// perft that lists its last ply, as Stockfish's does, where the library's counts it); and the
// memory of the library's Stockfish child after a game's start and searches, beside a Stockfish
// given the same lines by hand. before_after.sh runs this program against an earlier commit too.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_library.h"
#include "engine/library/movegen.h"
#include "engine/library/position.h"
#include "engine/library/stockfish_process.h"

namespace {

// A Ruy Lopez, 40 plies in: a full middle-game board.
const char* const middleGame =
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 "
    "e8g8 h2h3 c6a5 b3c2 c7c5 d2d4 d8c7 b1d2 c5d4 c3d4 a5c6 d2b3 a6a5 c1e3 a5a4 b3d2 c8d7 a1c1 c7b7 d2f1 "
    "f8c8 f1g3 g7g6 d1d2 e7f8\n";


void legalMoveAfter40Plies(benchmark::State& state) {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  library.uciCommand(middleGame, reply, sizeof reply);
  for (auto _ : state) {
    library.uciCommand("legalmove", reply, sizeof reply);
    benchmark::DoNotOptimize(reply);
  }
  state.counters["moves"] = double(std::ranges::count(std::string(reply), ' '));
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

// Stockfish talked to directly, as a person would at its prompt.
class StockfishByHand {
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
  ~StockfishByHand() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_) fclose(in_);
    if (out_) fclose(out_);
  }
  bool send(const std::string& line) { return std::fprintf(in_, "%s\n", line.c_str()) > 0 && std::fflush(in_) == 0; }
  // Reads lines until one starts with `prefix`; returns it.
  std::string readUntil(const char* prefix) {
    char line[4096];
    while (std::fgets(line, sizeof line, out_))
      if (std::string(line).starts_with(prefix)) return line;
    return {};
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

struct PerftPosition {
  const char* name;
  const char* fen;
  int depth;
};

const PerftPosition perftPositions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5},
    {"middleGame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4},
};

struct Rates {
  double ours = 0, listed = 0, stockfish = 0;
};
Rates perftRates[std::size(perftPositions)];

// Perft that lists the moves of the last ply, as Stockfish's does, where the library's only
// counts them: the move generator's own speed.
uint64_t listedPerft(chess::Position& pos, int depth) {
  chess::MoveList list;
  chess::generateLegal(pos, list);
  if (depth <= 1) return uint64_t(list.size);
  uint64_t nodes = 0;
  for (chess::Move m : list) {
    chess::Undo undo;
    pos.makeMove(m, undo);
    nodes += listedPerft(pos, depth - 1);
    pos.unmakeMove(m, undo);
  }
  return nodes;
}

template <uint64_t (*count)(chess::Position&, int), double Rates::*rate>
void ownPerft(benchmark::State& state, size_t index) {
  const PerftPosition& p = perftPositions[index];
  auto start = chess::Position::fromFen(p.fen, false, nullptr);
  uint64_t nodes = 0;
  auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    chess::Position pos = *start;
    nodes += count(pos, p.depth);
  }
  perftRates[index].*rate = double(nodes) / std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}

// Timed from the command to its "Nodes searched" line.
void stockfishPerft(benchmark::State& state, size_t index) {
  const PerftPosition& p = perftPositions[index];
  StockfishByHand stockfish;
  if (!stockfish.start()) {
    state.SkipWithError("no Stockfish");
    return;
  }
  uint64_t nodes = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    stockfish.send(std::string("position fen ") + p.fen);
    stockfish.send("go perft " + std::to_string(p.depth));
    std::string line = stockfish.readUntil("Nodes searched");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nodes += std::stoull(line.substr(line.find(':') + 1));
  }
  perftRates[index].stockfish = double(nodes) / seconds;
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}

// Our perft and Stockfish's of each position, one after the other.
const bool perftRegistered = [] {
  for (size_t i = 0; i < std::size(perftPositions); ++i) {
    std::string name = perftPositions[i].name;
    benchmark::RegisterBenchmark(("perft/" + name).c_str(), ownPerft<chess::perft, &Rates::ours>, i)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("perftListed/" + name).c_str(), ownPerft<listedPerft, &Rates::listed>, i)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("stockfishPerft/" + name).c_str(), stockfishPerft, i)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

// Resident memory of a process, in MB, from /proc.
double residentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// The Stockfish the library started: this process's child, other than `except`.
pid_t libraryChild(pid_t except) {
  pid_t found = 0;
  DIR* proc = opendir("/proc");
  while (proc && !found) {
    dirent* entry = readdir(proc);
    if (!entry) break;
    pid_t pid = std::atoi(entry->d_name);
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string pidText, name, state;
    pid_t parent = 0;
    if (pid > 0 && pid != except && stat >> pidText >> name >> state >> parent && parent == getpid() &&
        name.starts_with("(stockfish") && state != "Z")
      found = pid;
  }
  if (proc) closedir(proc);
  return found;
}

// What the game sends at the start of a game screen, then a few searches of one game.
const char* const startLines[] = {"setoption name UCI_Chess960 value false", "setoption name Ponder value false",
                                  "setoption name Threads value 1", "setoption name Skill Level value 0"};
const char* const searchedPositions[] = {
    "position startpos moves e2e4 e7e5 g1f3\n",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6\n",
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1\n",
};
const char* const searchCommand = "go nodes 30000";  // no level's budget: a plain search

pid_t playThroughLibrary() {
  const auto& library = engine::chessEngineLibrary();
  char reply[1000];
  auto waitReady = [&] {
    while (library.uciCommand("isready", reply, sizeof reply), std::string(reply) != "readyok")
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  library.uciInit();
  library.uciCommand("uci", reply, sizeof reply);
  for (const char* line : startLines) library.uciCommand(line, reply, sizeof reply);
  waitReady();
  library.uciCommand("ucinewgame", reply, sizeof reply);
  waitReady();
  for (const char* position : searchedPositions) {
    library.uciCommand(position, reply, sizeof reply);
    library.bestMove(0, nullptr, 0);
    library.uciCommand(searchCommand, reply, sizeof reply);
    char answer[100];
    while (library.bestMove(1, answer, sizeof answer) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return libraryChild(0);
}

void playByHand(StockfishByHand& stockfish) {
  for (const char* line : startLines) stockfish.send(line);
  stockfish.send("isready");
  stockfish.readUntil("readyok");
  stockfish.send("ucinewgame");
  stockfish.send("isready");
  stockfish.readUntil("readyok");
  for (const char* position : searchedPositions) {
    std::string line(position);
    line.pop_back();
    stockfish.send(line);
    stockfish.send(searchCommand);
    stockfish.readUntil("bestmove");
  }
}

double childMegabytes = 0, byHandMegabytes = 0;

// One game's start and three searches, through the library and by hand: the two Stockfish
// processes' resident memory.
void stockfishChildMemory(benchmark::State& state) {
  for (auto _ : state) {
    pid_t child = playThroughLibrary();
    childMegabytes = child ? residentMegabytes(child) : 0;
    engine::chessEngineLibrary().uciInit();  // a fresh child: only one Stockfish of the library at a time
    StockfishByHand byHand;
    if (!child || !byHand.start()) {
      state.SkipWithError("no Stockfish");
      return;
    }
    playByHand(byHand);
    byHandMegabytes = residentMegabytes(byHand.pid());
  }
  state.counters["childMB"] = childMegabytes;
  state.counters["byHandMB"] = byHandMegabytes;
}
BENCHMARK(stockfishChildMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (size_t i = 0; i < std::size(perftPositions); ++i) {
    const Rates& r = perftRates[i];
    if (r.ours > 0 && r.stockfish > 0)
      std::printf("perft %-10s depth %d: ours %6.1f Mnps, Stockfish %6.1f Mnps, ours/Stockfish %.2f, listed %6.1f Mnps\n",
                  perftPositions[i].name, perftPositions[i].depth, r.ours / 1e6, r.stockfish / 1e6, r.ours / r.stockfish,
                  r.listed / 1e6);
  }
  if (childMegabytes > 0)
    std::printf("Stockfish memory: library's child %.1f MB, by hand %.1f MB\n", childMegabytes, byHandMegabytes);
  return 0;
}
