// ladder: plays the engine library against itself at two levels (or against a random or greedy
// mover), many games at once, and prints score, Elo difference with its 95% interval per pair
// and the time per move per player.
//
//   ladder [--games N] [--jobs J] [--seed S] [--cap PLIES] [--openings K] [--first-game G]
//          [--games-log FILE] PAIR...
//   PAIR: A,B or A,B/GAMES (players as in player.h: 1..20, today:N, random, greedy), or "adjacent" (every
//   level against the next), or "threes" (every level against the one three above).
//
// Each player is a process of its own, since the library is one per process. Game g of a pair
// starts from opening g/2 of the fixed set (or of its first K) with the first player white in even
// games (--first-game G numbers the games from G, to add games to an earlier run); "same" counts
// games identical to an earlier one from the same opening and colours.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "elo.h"
#include "openings.h"
#include "player.h"
#include "referee.h"

namespace ladder {
namespace {

struct Options {
  int games = 60;
  int jobs = 10;
  int cap = 400;
  int openings = 0;  // 0: all
  int firstGame = 0;
  std::optional<uint64_t> seed;
  std::string gamesLog;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<int> pairGames;  // 0: --games
};

struct PairTally {
  int wins = 0, draws = 0, losses = 0;  // for the first player
  std::map<Ending, int> endings;
  std::vector<int> plies;
  std::map<std::pair<int, bool>, std::vector<std::vector<std::string>>> games;  // by opening, colours
  int done = 0;
};

struct Job {
  size_t pair;
  int game;
};

void addPairs(Options& o, const std::string& word) {
  if (word == "adjacent") {
    for (int k = 1; k < 20; ++k) o.pairs.emplace_back(std::to_string(k), std::to_string(k + 1));
  } else if (word == "threes") {
    for (int k = 1; k + 3 <= 20; ++k) o.pairs.emplace_back(std::to_string(k), std::to_string(k + 3));
  } else {
    size_t comma = word.find(','), slash = word.find('/');
    if (comma == std::string::npos) throw std::runtime_error("a pair is A,B or A,B/GAMES: " + word);
    o.pairs.emplace_back(word.substr(0, comma), word.substr(comma + 1, slash == std::string::npos ? slash : slash - comma - 1));
    if (slash != std::string::npos) {
      o.pairGames.resize(o.pairs.size() - 1);
      o.pairGames.push_back(std::stoi(word.substr(slash + 1)));
    }
  }
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    auto value = [&] {
      if (i + 1 >= argc) throw std::runtime_error(word + " needs a value");
      return std::string(argv[++i]);
    };
    if (word == "--games") o.games = std::stoi(value());
    else if (word == "--jobs") o.jobs = std::clamp(std::stoi(value()), 1, 10);
    else if (word == "--cap") o.cap = std::stoi(value());
    else if (word == "--openings") o.openings = std::stoi(value());
    else if (word == "--first-game") o.firstGame = std::stoi(value());
    else if (word == "--seed") o.seed = std::stoull(value());
    else if (word == "--games-log") o.gamesLog = value();
    else addPairs(o, word);
  }
  if (o.pairs.empty()) throw std::runtime_error("no pairs given");
  o.pairGames.resize(o.pairs.size());
  for (int& games : o.pairGames)
    if (games <= 0) games = o.games;
  return o;
}

long median(std::vector<long> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

class Ladder {
 public:
  Ladder(Options options, std::string program) : o_(std::move(options)), program_(std::move(program)) {
    tallies_.resize(o_.pairs.size());
    // Game by game across the pairs, so that the slow pairs do not all come last.
    int most = *std::max_element(o_.pairGames.begin(), o_.pairGames.end());
    for (int g = 0; g < most; ++g)
      for (size_t p = 0; p < o_.pairs.size(); ++p)
        if (g < o_.pairGames[p]) jobs_.push_back({p, o_.firstGame + g});
    if (!o_.gamesLog.empty()) log_.open(o_.gamesLog);
  }

  void run() {
    std::vector<std::thread> workers;
    for (int j = 0; j < o_.jobs; ++j) workers.emplace_back([this] { work(); });
    for (auto& w : workers) w.join();
  }

  void print() const {
    std::printf("%-10s %-10s %5s %13s %7s %7s %17s %6s %5s  endings\n", "first", "second", "games", "+win =draw -loss",
                "score", "elo", "95% interval", "plies", "same");
    for (size_t p = 0; p < o_.pairs.size(); ++p) {
      const PairTally& t = tallies_[p];
      EloEstimate e = estimateElo(t.wins, t.draws, t.losses);
      int same = 0;
      for (auto& [key, list] : t.games) same += int(list.size() - std::set(list.begin(), list.end()).size());
      std::string endings;
      for (auto [ending, count] : t.endings) endings += std::string(endingName(ending)) + " " + std::to_string(count) + ", ";
      if (!endings.empty()) endings.resize(endings.size() - 2);
      std::vector<long> plies(t.plies.begin(), t.plies.end());
      std::printf("%-10s %-10s %5d %5d %3d %4d %6.1f%% %+7.0f [%+6.0f, %+6.0f] %6ld %5d  %s\n", o_.pairs[p].first.c_str(),
                  o_.pairs[p].second.c_str(), t.done, t.wins, t.draws, t.losses, 100 * e.score, e.elo,
                  e.low, e.high, median(plies), same, endings.c_str());
    }
    std::printf("\ntime per move (ms): player, moves, median, 90th percentile, max\n");
    for (auto& [playerName, micros] : micros_) {
      std::vector<long> sorted = micros;
      std::sort(sorted.begin(), sorted.end());
      auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[size_t(q * double(sorted.size() - 1))] / 1000.0; };
      std::printf("%-10s %7zu %9.2f %9.2f %9.2f\n", playerName.c_str(), sorted.size(), at(0.5), at(0.9), at(1.0));
    }
  }

 private:
  struct Seat {
    std::string playerName;
    std::unique_ptr<Child> child;
  };

  Child& seat(std::vector<Seat>& seats, size_t index, const std::string& playerName) {
    if (seats.size() <= index) seats.resize(index + 1);
    if (!seats[index].child || seats[index].playerName != playerName) {
      seats[index].child.reset();
      seats[index].child = std::make_unique<Child>(program_, playerName, "");
      seats[index].playerName = playerName;
    }
    return *seats[index].child;
  }

  std::string seedText(size_t pair, int game, int side) const {
    if (!o_.seed) return "-";
    return std::to_string(*o_.seed * 1000003u + pair * 10007u + uint64_t(game) * 2u + uint64_t(side));
  }

  void work() {
    std::vector<Seat> seats;
    for (;;) {
      size_t next = next_.fetch_add(1);
      if (next >= jobs_.size()) return;
      Job job = jobs_[next];
      const auto& [first, second] = o_.pairs[job.pair];
      Child& a = seat(seats, 0, first);
      Child& b = seat(seats, 1, second);
      a.ask("new " + seedText(job.pair, job.game, 0));
      b.ask("new " + seedText(job.pair, job.game, 1));
      const auto& openings = balancedOpenings();
      int used = o_.openings > 0 ? std::min(o_.openings, int(openings.size())) : int(openings.size());
      int opening = (job.game / 2) % used;
      bool firstWhite = job.game % 2 == 0;
      AskMove askA = [&a](const std::string& position) { return a.ask("go " + position); };
      AskMove askB = [&b](const std::string& position) { return b.ask("go " + position); };
      GameResult r = playGame(openings[size_t(opening)], firstWhite ? askA : askB, firstWhite ? askB : askA, o_.cap);
      record(job, opening, firstWhite, r);
    }
  }

  void record(const Job& job, int opening, bool firstWhite, const GameResult& r) {
    std::lock_guard lock(mutex_);
    PairTally& t = tallies_[job.pair];
    double firstScore = firstWhite ? r.whiteScore : 1 - r.whiteScore;
    (firstScore == 1 ? t.wins : firstScore == 0 ? t.losses : t.draws)++;
    t.endings[r.ending]++;
    t.plies.push_back(int(r.moves.size()));
    t.games[{opening, firstWhite}].push_back(r.moves);
    ++t.done;
    const auto& [first, second] = o_.pairs[job.pair];
    auto& firstMicros = micros_[first];
    auto& secondMicros = micros_[second];
    const auto& mine = firstWhite ? r.whiteMicros : r.blackMicros;
    const auto& theirs = firstWhite ? r.blackMicros : r.whiteMicros;
    firstMicros.insert(firstMicros.end(), mine.begin(), mine.end());
    secondMicros.insert(secondMicros.end(), theirs.begin(), theirs.end());
    if (log_) {
      log_ << first << "," << second << " game " << job.game << " opening " << opening << " first "
           << (firstWhite ? "white" : "black") << " white scores " << r.whiteScore << " (" << endingName(r.ending)
           << "):";
      for (const auto& m : r.moves) log_ << " " << m;
      log_ << std::endl;
    }
    if (++finished_ % 20 == 0) std::fprintf(stderr, "%zu of %zu games\n", finished_, jobs_.size());
  }

  Options o_;
  std::string program_;
  std::vector<Job> jobs_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::vector<PairTally> tallies_;
  std::map<std::string, std::vector<long>> micros_;
  std::ofstream log_;
  size_t finished_ = 0;
};

}  // namespace
}  // namespace ladder

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--player") return ladder::runPlayer(argv[2]);
  try {
    ladder::Ladder ladder(ladder::parseOptions(argc, argv), "/proc/self/exe");
    ladder.run();
    ladder.print();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ladder: %s\n", e.what());
    return 2;
  }
}
