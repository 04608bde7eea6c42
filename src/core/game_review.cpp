// Judging a reviewed match, and its stored text.
#include "core/game_review.h"

#include <charconv>

#include "core/position_record.h"
#include "engine/library/move_notation.h"
#include "engine/library/words.h"

namespace core {
namespace {

constexpr std::string_view kFirstLine = "quorvath review 1";

void add(SideSummary& side, const JudgedMove& move) {
  ++side.moves;
  // Holds a running sum until finish() divides it: accuracies of 100 and 50 add up to 150, which
  // becomes a mean of 75.
  side.accuracy += move.accuracy;
  if (move.judgement == MoveClass::inaccuracy) ++side.inaccuracies;
  if (move.judgement == MoveClass::mistake) ++side.mistakes;
  if (move.judgement == MoveClass::blunder) ++side.blunders;
}

void finish(SideSummary& side) {
  // A side without judged moves keeps 0 instead of dividing by zero.
  if (side.moves > 0) side.accuracy /= side.moves;
}

// Does the engine's `best` name the same move as `played` in `pos`?
bool sameMove(const chess::Position& pos, const std::string& played, const std::string& best) {
  if (best.empty()) return false;
  // Compares the parsed moves, not their text; if either does not parse in this position, the
  // answer is no.
  auto a = chess::parseMove(pos, played);
  auto b = chess::parseMove(pos, best);
  return a && b && *a == *b;
}

template <class T>
std::optional<T> numberOf(std::string_view word) {
  T value{};
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be the number: "12x" stops before the x and gives nothing, as do an
  // empty word and a value too large for T.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// The lines of `text`, a trailing line end making no empty line.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // The last line may lack its line end. Going on here would add 1 to npos, which wraps to 0, so
    // nothing would be removed and the loop would not stop.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// "at <ply> <evaluation> best <move or ->".
std::optional<ReviewedPosition> parsePositionLine(std::string_view line, size_t ply) {
  auto words = chess::splitWords(line);
  if (words.size() < 5 || words[0] != "at" || numberOf<size_t>(words[1]) != ply) return std::nullopt;
  // "none" is a single word and any other evaluation takes two, so a line has five or six words,
  // with "best" at index 3 or 4.
  const size_t evalWords = words[2] == "none" ? 1 : 2;
  if (words.size() != 4 + evalWords || words[2 + evalWords] != "best") return std::nullopt;
  std::string evalText(words[2]);
  if (evalWords == 2) evalText += " " + std::string(words[3]);
  auto eval = parseEvaluation(evalText);
  if (!eval) return std::nullopt;
  ReviewedPosition p;
  p.eval = *eval;
  if (words.back() != "-") p.bestMove = std::string(words.back());
  return p;
}

// The moves replay from the start, and each best move is legal where it stands.
bool consistent(const GameReview& review) {
  auto record = PositionRecord::fromFen(review.game.startFen, review.game.chess960);
  if (!record) return false;
  for (size_t i = 0; i < review.positions.size(); ++i) {
    const std::string& best = review.positions[i].bestMove;
    // Tested before the game's move i is played, while the record still stands at position i. The
    // last position has no move after it, hence the bound on the next line.
    if (!best.empty() && !chess::parseMove(record->current(), best)) return false;
    if (i < review.game.moves.size() && !record->play(review.game.moves[i])) return false;
  }
  return true;
}

}  // namespace

// Rebuilds all results from game and positions, so it can be run again after either changes. Move
// i is judged from positions[i] and positions[i + 1], which is why there must be one more position
// than moves. If that fails, or the start is refused, every move stays unjudged and both summaries
// stay zero.
void GameReview::judge() {
  judged.assign(game.moves.size(), JudgedMove{});
  white = black = SideSummary{};
  auto record = PositionRecord::fromFen(game.startFen, game.chess960);
  if (!record || !complete()) return;
  for (size_t i = 0; i < game.moves.size(); ++i) {
    // A copy, because play() moves the record on, while the side to move and the engine's best
    // move belong to the position before the move.
    const chess::Position before = record->current();
    if (!record->play(game.moves[i])) return;
    const Evaluation& a = positions[i].eval;
    const Evaluation& b = positions[i + 1].eval;
    // The move is skipped in the summary too, so it does not pull down the side's mean.
    if (!a.known() || !b.known()) continue;
    const bool whiteMoved = before.sideToMove() == chess::white;
    JudgedMove& move = judged[i];
    // Playing the engine's own choice counts as no loss, even if the evaluations before and after
    // it differ.
    if (sameMove(before, game.moves[i], positions[i].bestMove)) {
      move.judgement = MoveClass::best;
      move.accuracy = 100;
    } else {
      move.loss = chancesLost(a, b, whiteMoved);
      move.judgement = classOfLoss(move.loss);
      move.accuracy = moveAccuracy(a, b, whiteMoved);
    }
    add(whiteMoved ? white : black, move);
  }
  finish(white);
  finish(black);
}

// Writes five header lines, then one line per position, such as "at 0 none best -". Judgements are
// left out, since parseReviewText() works them out again.
std::string reviewText(const GameReview& review) {
  std::string out(kFirstLine);
  out += "\nfen " + review.game.startFen;
  out += "\nchess960 " + std::string(review.game.chess960 ? "1" : "0");
  out += "\nnodes " + std::to_string(review.nodes);
  out += "\nmoves";
  for (auto& m : review.game.moves) out += " " + m;
  out += "\n";
  for (size_t i = 0; i < review.positions.size(); ++i) {
    const ReviewedPosition& p = review.positions[i];
    out += "at " + std::to_string(i) + " " + evaluationText(p.eval) + " best " +
           (p.bestMove.empty() ? std::string("-") : p.bestMove) + "\n";
  }
  return out;
}

std::optional<GameReview> parseReviewText(std::string_view text) {
  auto lines = linesOf(text);
  // Makes lines[1] to lines[4] valid to read; the exact count is checked once the moves are known.
  if (lines.size() < 5 || lines[0] != kFirstLine) return std::nullopt;
  if (!lines[1].starts_with("fen ") || (lines[2] != "chess960 0" && lines[2] != "chess960 1") ||
      !lines[3].starts_with("nodes ") || (lines[4] != "moves" && !lines[4].starts_with("moves ")))
    return std::nullopt;
  GameReview review;
  review.game.startFen = std::string(lines[1].substr(4));
  review.game.chess960 = lines[2] == "chess960 1";
  auto nodes = numberOf<int64_t>(lines[3].substr(6));
  if (!nodes || *nodes <= 0) return std::nullopt;
  review.nodes = *nodes;
  auto moveWords = chess::splitWords(lines[4]);
  for (size_t i = 1; i < moveWords.size(); ++i) review.game.moves.emplace_back(moveWords[i]);
  // Five header lines and one position more than there are moves: two moves need 5 + 2 + 1 = 8
  // lines. This also makes complete() true for judge().
  if (lines.size() != 5 + review.game.moves.size() + 1) return std::nullopt;
  for (size_t i = 5; i < lines.size(); ++i) {
    auto p = parsePositionLine(lines[i], i - 5);
    if (!p) return std::nullopt;
    review.positions.push_back(*p);
  }
  // Has to come before judge(), which stops at the first move it cannot play.
  if (!consistent(review)) return std::nullopt;
  review.judge();
  return review;
}

}  // namespace core
