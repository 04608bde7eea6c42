// The record codecs' costs: the SAN of every move of a 300-ply match, and reading a PGN file of
// 1000 games (the self-played test games, five times over).
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/pgn.h"
#include "core/san.h"
#include "engine/library/movegen.h"

namespace {

// A 300-ply match of random legal moves, as the positions before each move and the moves.
struct Match {
  std::vector<chess::Position> before;
  std::vector<chess::Move> moves;
};

Match randomMatch(int plies) {
  for (unsigned seed = 1;; ++seed) {
    std::mt19937 rng(seed);
    Match m;
    chess::Position pos = chess::Position::startPosition();
    while (static_cast<int>(m.moves.size()) < plies) {
      chess::MoveList legal;
      chess::generateLegal(pos, legal);
      if (legal.size == 0) break;
      chess::Move move = legal.moves[rng() % static_cast<unsigned>(legal.size)];
      m.before.push_back(pos);
      m.moves.push_back(move);
      chess::Undo undo;
      pos.makeMove(move, undo);
    }
    if (static_cast<int>(m.moves.size()) == plies) return m;
  }
}

void BM_SanOf300PlyMatch(benchmark::State& state) {
  const Match match = randomMatch(300);
  for (auto _ : state) {
    size_t length = 0;
    for (size_t i = 0; i < match.moves.size(); ++i) length += core::sanOf(match.before[i], match.moves[i]).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_SanOf300PlyMatch)->Unit(benchmark::kMicrosecond);

void BM_Read1000GamePgn(benchmark::State& state) {
  std::ifstream in(QV_CORE_TEST_DATA "/self_play.pgn", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text;
  for (int i = 0; i < 5; ++i) text += (i ? "\n" : "") + buffer.str();
  size_t games = 0;
  for (auto _ : state) {
    auto reading = core::readPgn(text, 100000);
    games = reading.games.size();
    benchmark::DoNotOptimize(reading);
  }
  state.counters["games"] = static_cast<double>(games);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Read1000GamePgn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
