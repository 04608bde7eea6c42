// A match reviewed by the engine: the value and best move of every position, each move's class,
// and per side the count of each class and an accuracy figure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/review_scores.h"

namespace core {

// The node budget of a review's search of one position: results repeat, and a match of 80
// plies takes some seconds on four threads.
inline constexpr int64_t kReviewNodes = 250000;

// What a review is of: a start and the moves since, in the game's coordinate form.
struct ReviewedGame {
  std::string startFen;
  bool chess960 = false;
  std::vector<std::string> moves;
  bool operator==(const ReviewedGame&) const = default;
};

struct ReviewedPosition {
  Evaluation eval;       // white's side
  std::string bestMove;  // the engine's move in the game's form; empty at the end or unsearched
  bool operator==(const ReviewedPosition&) const = default;
};

struct JudgedMove {
  MoveClass judgement = MoveClass::unjudged;
  double loss = 0;       // winning chances lost, 0..2
  double accuracy = 0;   // percent
};

struct SideSummary {
  int moves = 0;  // judged moves
  int inaccuracies = 0, mistakes = 0, blunders = 0;
  double accuracy = 0;  // the mean of the judged moves' accuracies; 0 without any
};

struct GameReview {
  ReviewedGame game;
  int64_t nodes = kReviewNodes;
  std::vector<ReviewedPosition> positions;  // one per position: the start, then after each move

  // Filled by judge() from the above.
  std::vector<JudgedMove> judged;  // one per move
  SideSummary white, black;

  // Classes every move and sums up each side. A move whose position before or after has no value
  // stays unjudged; the engine's own move is "best".
  void judge();
  bool complete() const { return positions.size() == game.moves.size() + 1; }
};

// The review as the text of its stored file; the reading refuses any file that is not whole.
std::string reviewText(const GameReview& review);
std::optional<GameReview> parseReviewText(std::string_view text);

}  // namespace core
