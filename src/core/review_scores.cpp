// Winning chances, move classes and accuracy from the engine's values.
#include "core/review_scores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/library/words.h"

namespace core {
namespace {

// The mover's winning chances, in -1..1.
double moverChances(const Evaluation& e, bool whiteMoved) {
  double white = winningChances(e);
  // The curve is odd around zero, so Black's chances are White's with the sign turned.
  return whiteMoved ? white : -white;
}

// The whole word has to be a number that fits an int: "35x", an empty word, "+3" (from_chars takes
// no plus sign) and an overflow all give nullopt.
std::optional<int> number(std::string_view word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

double winningChances(const Evaluation& e) {
  switch (e.kind) {
    case Evaluation::Kind::none:
      return 0;
    case Evaluation::Kind::mate:
      return e.whiteMates ? 1 : -1;
    case Evaluation::Kind::centipawns:
      break;
  }
  // At the cut of 1000 the curve gives about 0.951, so a centipawn value never reaches the 1 that
  // a forced mate gets.
  const int cp = std::clamp(e.centipawns, -kWinningCentipawns, kWinningCentipawns);
  return 2 / (1 + std::exp(-0.00368208 * cp)) - 1;
}

double graphPawns(const Evaluation& e) {
  if (e.kind == Evaluation::Kind::mate) return e.whiteMates ? kGraphPawns : -kGraphPawns;
  // An unsearched position keeps its default of 0 centipawns and so lands in the middle of the
  // graph.
  return std::clamp(e.centipawns / 100.0, -kGraphPawns, kGraphPawns);
}

MoveClass classOfLoss(double loss) {
  // The harshest class is tested first, and a loss exactly on a limit falls into the harsher
  // class. `best` and `unjudged` never come from here.
  if (loss >= kBlunderLoss) return MoveClass::blunder;
  if (loss >= kMistakeLoss) return MoveClass::mistake;
  if (loss >= kInaccuracyLoss) return MoveClass::inaccuracy;
  return MoveClass::good;
}

double chancesLost(const Evaluation& before, const Evaluation& after, bool whiteMoved) {
  return std::max(0.0, moverChances(before, whiteMoved) - moverChances(after, whiteMoved));
}

double moveAccuracy(const Evaluation& before, const Evaluation& after, bool whiteMoved) {
  // Win percentages: the chances' half-range in points.
  const double drop = 50 * chancesLost(before, after, whiteMoved);
  // A loss of 0.20 is a drop of 10 points and gives about 63.6. The lower clamp is needed because
  // a drop of 100 would come out near -1.8.
  return std::clamp(103.1668 * std::exp(-0.04354 * drop) - 3.1669, 0.0, 100.0);
}

std::string_view markOf(MoveClass c) {
  switch (c) {
    case MoveClass::inaccuracy: return "?!";
    case MoveClass::mistake: return "?";
    case MoveClass::blunder: return "??";
    default: return "";
  }
}

std::string_view nameOf(MoveClass c) {
  switch (c) {
    case MoveClass::unjudged: return "unjudged";
    case MoveClass::best: return "best";
    case MoveClass::good: return "good";
    case MoveClass::inaccuracy: return "inaccuracy";
    case MoveClass::mistake: return "mistake";
    case MoveClass::blunder: return "blunder";
  }
  return "unjudged";
}

std::string evaluationText(const Evaluation& e) {
  switch (e.kind) {
    case Evaluation::Kind::none: return "none";
    case Evaluation::Kind::centipawns: return "cp " + std::to_string(e.centipawns);
    // The sign comes from whiteMates, since a mateIn of 0 has none of its own and "+0" and "-0"
    // name different winners.
    case Evaluation::Kind::mate: return std::string("mate ") + (e.whiteMates ? "+" : "-") + std::to_string(e.mateIn);
  }
  return "none";
}

std::optional<Evaluation> parseEvaluation(std::string_view text) {
  if (text == "none") return Evaluation{};
  if (text.starts_with("cp ")) {
    auto cp = number(text.substr(3));
    if (!cp) return std::nullopt;
    return Evaluation::pawns(*cp);
  }
  if (text.starts_with("mate ") && text.size() > 6 && (text[5] == '+' || text[5] == '-')) {
    auto moves = number(text.substr(6));
    // The sign at index 5 is already taken, so "mate +-3" arrives here as -3 and is refused.
    if (!moves || *moves < 0) return std::nullopt;
    return Evaluation::mate(*moves, text[5] == '+');
  }
  return std::nullopt;
}

std::optional<Evaluation> scoreOfInfoLine(std::string_view line, bool whiteToMove) {
  const std::vector<std::string_view> words = chess::splitWords(line);
  // The bound leaves room for the kind and the number, so a line that breaks off after "score cp"
  // gives nullopt.
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    if (words[i] != "score") continue;
    auto value = number(words[i + 2]);
    if (!value) return std::nullopt;
    const int sign = whiteToMove ? 1 : -1;
    if (words[i + 1] == "cp") return Evaluation::pawns(sign * *value);
    if (words[i + 1] == "mate") {
      // "mate 3": the side to move mates; "mate -3": it is mated.
      const bool moverMates = *value > 0;
      // "mate 0" counts as the mover being mated. With Black to move, "mate -3" compares false
      // with false, so White mates in 3.
      return Evaluation::mate(std::abs(*value), moverMates == whiteToMove);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool isBoundScore(std::string_view line) {
  // scoreOfInfoLine skips over these words, so a caller that wants an exact value has to ask here
  // as well.
  for (std::string_view word : chess::splitWords(line))
    if (word == "lowerbound" || word == "upperbound") return true;
  return false;
}

}  // namespace core
