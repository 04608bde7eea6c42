// Reviewing a match: every position searched by Stockfish at a fixed node budget, one thread per
// Stockfish, on a few worker threads that each run a Stockfish child of their own. Nothing here
// blocks the caller: progress and the result reach the main thread as posted calls, and a
// cancelled review stops its searches (a "stop" answered by the final line, else the child is
// killed) on the workers' own time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/game_review.h"

namespace core {

struct ReviewListener {
  std::function<void(int done, int total)> progress;  // after each position
  std::function<void(const GameReview& review)> finished;
  std::function<void(const std::string& why)> failed;  // no Stockfish, or it kept dying
};

struct ReviewSetup {
  int workers = 0;  // 0: min(4, the computer's cores)
  int64_t nodes = kReviewNodes;
  std::string engine;  // the program; empty: the game's Stockfish (chess::findStockfish)
  // How a call reaches the main thread: the message bus's posted calls when empty.
  std::function<void(std::function<void()>)> toMainThread;
  // Runs on the worker that finished the review, before `finished` is posted: for keeping it
  // (a file write stays off the main thread).
  std::function<void(const GameReview& review)> keep;
};

// How many workers a review uses at most when the setup leaves it open.
inline constexpr int kMaxReviewWorkers = 4;

class GameReviewer {
 public:
  // Starts the workers at once. A game whose moves do not replay fails (posted, like the rest).
  GameReviewer(ReviewedGame game, ReviewListener listener, ReviewSetup setup = {});
  // Cancels; never waits for the workers, which end by themselves within about a second.
  ~GameReviewer();
  GameReviewer(const GameReviewer&) = delete;
  GameReviewer& operator=(const GameReviewer&) = delete;

  // Main thread. No listener call runs after it; the workers stop their searches and end.
  void cancel();
  bool cancelled() const;
  // Positions searched so far and in all. Any thread.
  int done() const;
  int total() const;
  // Workers that have not ended yet (each ends with its Stockfish gone).
  int liveWorkers() const;
  // Blocks until every worker has ended, at most `seconds`; whether they all have. Tests only.
  bool waitForWorkers(double seconds) const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace core
