// The review's workers and their Stockfish children.
#include "core/review_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/position_record.h"
#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"
#include "engine/library/position_checks.h"
#include "engine/library/stockfish_process.h"
#include "engine/library/words.h"
#include "platform/message_bus.h"

namespace core {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// How long a child may take to say "uciok", to answer a "stop", and to search one position (far
// more than the budget needs on a busy computer; past it the child counts as hung).
constexpr auto kStartLimit = 10s;
constexpr auto kStopLimit = 1s;
constexpr auto kSearchLimit = 60s;
// How often a waiting worker looks at the cancel flag.
constexpr auto kPollSlice = 20ms;
// A child that dies or hangs is started again this many times per worker before the review fails.
constexpr int kRestarts = 2;

// What one position needs: the position itself and the "position" line that carries it.
struct Job {
  chess::Position position;
  std::string command;
};

struct Outcome {
  enum class Kind { searched, cancelled, engineFailed };
  Kind kind = Kind::searched;
  ReviewedPosition result;
};

}  // namespace

struct GameReviewer::Shared {
  ReviewedGame game;
  ReviewListener listener;
  ReviewSetup setup;
  std::vector<Job> jobs;

  std::atomic<bool> stop{false};       // cancelled or failed: the workers end
  std::atomic<bool> cancelled{false};  // by the caller: no listener call runs any more
  std::atomic<bool> failureTold{false};
  std::atomic<size_t> next{0};
  std::atomic<int> done{0};

  mutable std::mutex mutex;
  mutable std::condition_variable workersEnded;
  int liveWorkers = 0;
  std::vector<std::optional<ReviewedPosition>> results;

  // Runs `call` on the main thread, unless the review has been cancelled by then.
  void post(std::function<void()> call, const std::shared_ptr<Shared>& self) {
    if (cancelled.load()) return;
    auto guarded = [self, call = std::move(call)] {
      if (!self->cancelled.load()) call();
    };
    if (setup.toMainThread)
      setup.toMainThread(std::move(guarded));
    else
      platform::messages::detail::postCall(std::move(guarded));
  }

  void fail(const std::string& why, const std::shared_ptr<Shared>& self) {
    stop = true;
    if (failureTold.exchange(true)) return;
    post([self, why] { if (self->listener.failed) self->listener.failed(why); }, self);
  }

  void store(size_t index, ReviewedPosition result, const std::shared_ptr<Shared>& self) {
    bool last = false;
    {
      std::lock_guard lock(mutex);
      results[index] = std::move(result);
      last = ++done == int(jobs.size());
    }
    const int doneNow = done.load(), total = int(jobs.size());
    post([self, doneNow, total] { if (self->listener.progress) self->listener.progress(doneNow, total); }, self);
    if (!last) return;
    GameReview review;
    review.game = game;
    review.nodes = setup.nodes;
    {
      std::lock_guard lock(mutex);
      for (auto& r : results) review.positions.push_back(*r);
    }
    review.judge();
    if (setup.keep && !stop.load()) setup.keep(review);
    post([self, review = std::move(review)] { if (self->listener.finished) self->listener.finished(review); }, self);
  }

  void workerEnded() {
    std::lock_guard lock(mutex);
    --liveWorkers;
    workersEnded.notify_all();
  }
};

namespace {

using Shared = GameReviewer::Shared;

// The workers of reviewers that are gone: joined once they have ended, and at the latest when the
// game exits, so that no thread outlives the objects it uses and no destructor waits for one.
class Reaper {
 public:
  static Reaper& instance() {
    static Reaper reaper;
    return reaper;
  }
  void adopt(std::shared_ptr<Shared> shared, std::vector<std::thread> threads) {
    std::lock_guard lock(mutex_);
    std::erase_if(crews_, [](Crew& crew) {
      if (std::lock_guard ended(crew.shared->mutex); crew.shared->liveWorkers > 0) return false;
      for (auto& t : crew.threads) t.join();
      return true;
    });
    crews_.push_back({std::move(shared), std::move(threads)});
  }
  ~Reaper() {
    for (auto& crew : crews_) {
      crew.shared->cancelled = true;
      crew.shared->stop = true;
    }
    for (auto& crew : crews_)
      for (auto& t : crew.threads) t.join();
  }

 private:
  struct Crew {
    std::shared_ptr<Shared> shared;
    std::vector<std::thread> threads;
  };
  std::mutex mutex_;
  std::vector<Crew> crews_;
};

// Waits for `ready` in short slices, giving up when the review stops, the child goes or the time
// is up; whether `ready` came true.
template <class Ready>
bool waitFor(Ready ready, const chess::StockfishProcess& child, const Shared& shared, Clock::duration limit) {
  const auto until = Clock::now() + limit;
  while (!ready()) {
    if (shared.stop.load() || child.exited() || Clock::now() >= until) return false;
    std::this_thread::sleep_for(kPollSlice);
  }
  return true;
}

// A Stockfish child set up for reviewing: one thread, the variant of the match.
std::unique_ptr<chess::StockfishProcess> startChild(const Shared& shared, std::string& why) {
  const std::string program = shared.setup.engine.empty() ? chess::findStockfish() : shared.setup.engine;
  if (program.empty()) {
    why = "Stockfish not found";
    return nullptr;
  }
  auto child = chess::StockfishProcess::start(program, &why);
  if (!child) return nullptr;
  if (!child->send("uci") || !waitFor([&] { return child->uciOk(); }, *child, shared, kStartLimit)) {
    why = shared.stop ? "stopped" : program + " did not answer uci";
    return nullptr;
  }
  child->send("setoption name Threads value 1");
  child->send("setoption name Hash value 16");
  child->send(std::string("setoption name UCI_Chess960 value ") + (shared.game.chess960 ? "true" : "false"));
  return child;
}

// The value and move of a position no search is needed or allowed for: the end of the match, or
// one Stockfish cannot take.
std::optional<ReviewedPosition> judgedWithoutSearch(const chess::Position& pos) {
  if (chess::countLegal(pos) == 0) {
    ReviewedPosition end;
    const bool whiteToMove = pos.sideToMove() == chess::white;
    end.eval = pos.inCheck() ? Evaluation::mate(0, !whiteToMove) : Evaluation::pawns(0);
    return end;
  }
  if (chess::stockfishCannotTake(pos)) return ReviewedPosition{};
  return std::nullopt;
}

// The search's value from its last "info" line with an exact score (a bound only when no other).
Evaluation valueOf(const std::vector<std::string>& lines, bool whiteToMove) {
  std::optional<Evaluation> bound;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    auto score = scoreOfInfoLine(*it, whiteToMove);
    if (!score) continue;
    if (!isBoundScore(*it)) return *score;
    if (!bound) bound = score;
  }
  return bound.value_or(Evaluation{});
}

// The move of a "bestmove" line in the game's form, when it is legal here.
std::string bestMoveOf(const std::string& line, const chess::Position& pos) {
  auto words = chess::splitWords(line);
  if (words.size() < 2) return {};
  auto move = chess::parseMove(pos, words[1]);
  return move ? chess::moveText(*move, pos.chess960()) : std::string();
}

// Ends a running search: a "stop" and its final line, within a second (the child is killed
// after that anyway when the worker lets go of it).
void stopSearch(chess::StockfishProcess& child) {
  if (child.send("stop")) child.waitBestMove(kStopLimit);
}

Outcome search(chess::StockfishProcess& child, const Job& job, const Shared& shared) {
  child.takeBestMove();
  child.takeCandidateLines();
  // A cleared table before each position: its result does not depend on what the worker
  // searched before, so a review repeats whichever worker takes which position.
  if (!child.send("ucinewgame") || !child.send(job.command) ||
      !child.send("go nodes " + std::to_string(shared.setup.nodes)))
    return {Outcome::Kind::engineFailed, {}};
  const auto until = Clock::now() + kSearchLimit;
  while (!child.waitBestMove(kPollSlice)) {
    if (shared.stop.load()) {
      stopSearch(child);
      return {Outcome::Kind::cancelled, {}};
    }
    if (child.exited() || Clock::now() >= until) return {Outcome::Kind::engineFailed, {}};
  }
  const std::string line = child.takeBestMove().value_or("");
  ReviewedPosition result;
  result.eval = valueOf(child.takeCandidateLines(), job.position.sideToMove() == chess::white);
  result.bestMove = bestMoveOf(line, job.position);
  return {Outcome::Kind::searched, result};
}

void work(std::shared_ptr<Shared> shared) {
  std::unique_ptr<chess::StockfishProcess> child;
  int restarts = 0;
  std::string why;
  while (!shared->stop.load()) {
    const size_t index = shared->next++;
    if (index >= shared->jobs.size()) break;
    const Job& job = shared->jobs[index];
    if (auto known = judgedWithoutSearch(job.position)) {
      shared->store(index, *known, shared);
      continue;
    }
    Outcome outcome{Outcome::Kind::engineFailed, {}};
    while (outcome.kind == Outcome::Kind::engineFailed && !shared->stop.load()) {
      if (!child && !(child = startChild(*shared, why))) break;
      outcome = search(*child, job, *shared);
      if (outcome.kind != Outcome::Kind::engineFailed) break;
      why = "Stockfish stopped answering";
      child.reset();
      if (++restarts > kRestarts) break;
    }
    if (outcome.kind == Outcome::Kind::searched) {
      shared->store(index, outcome.result, shared);
    } else if (!shared->stop.load()) {
      shared->fail(why, shared);
    }
  }
  if (child) child->send("quit");
  child.reset();  // kills and reaps the child
  shared->workerEnded();
}

// The jobs of a game: every position with the line that sets it up, the start and the moves
// so that Stockfish sees the repetitions; from the position alone when the start is one it
// cannot take.
std::optional<std::vector<Job>> jobsOf(const ReviewedGame& game) {
  auto record = PositionRecord::fromFen(game.startFen, game.chess960);
  if (!record) return std::nullopt;
  for (auto& m : game.moves)
    if (!record->play(m)) return std::nullopt;
  std::vector<chess::Position> positions = record->positions();
  positions.push_back(record->current());
  const bool fromStart = !chess::stockfishCannotTake(record->start());
  std::vector<Job> jobs;
  std::string line = "position fen " + record->start().fen() + " moves";
  for (size_t i = 0; i < positions.size(); ++i) {
    jobs.push_back({positions[i], fromStart ? line : "position fen " + positions[i].fen()});
    if (i < record->moves().size()) line += " " + chess::moveText(record->moves()[i], game.chess960);
  }
  return jobs;
}

}  // namespace

GameReviewer::GameReviewer(ReviewedGame game, ReviewListener listener, ReviewSetup setup)
    : shared_(std::make_shared<Shared>()) {
  shared_->game = std::move(game);
  shared_->listener = std::move(listener);
  shared_->setup = std::move(setup);
  auto jobs = jobsOf(shared_->game);
  if (!jobs) {
    shared_->fail("the moves do not replay from the start", shared_);
    return;
  }
  shared_->jobs = std::move(*jobs);
  shared_->results.resize(shared_->jobs.size());
  int workers = shared_->setup.workers;
  if (workers <= 0) workers = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxReviewWorkers);
  workers = std::min(workers, int(shared_->jobs.size()));
  shared_->liveWorkers = workers;
  std::vector<std::thread> threads;
  for (int i = 0; i < workers; ++i) threads.emplace_back(work, shared_);
  Reaper::instance().adopt(shared_, std::move(threads));
}

GameReviewer::~GameReviewer() { cancel(); }

void GameReviewer::cancel() {
  shared_->cancelled = true;
  shared_->stop = true;
}

bool GameReviewer::cancelled() const { return shared_->cancelled.load(); }
int GameReviewer::done() const { return shared_->done.load(); }
int GameReviewer::total() const { return int(shared_->jobs.size()); }

int GameReviewer::liveWorkers() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->liveWorkers;
}

bool GameReviewer::waitForWorkers(double seconds) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->workersEnded.wait_for(lock, std::chrono::duration<double>(seconds),
                                        [&] { return shared_->liveWorkers == 0; });
}

}  // namespace core
