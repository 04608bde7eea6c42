#include "engine/library/go_command.h"

#include <utility>

#include "engine/library/library_log.h"
#include "engine/library/words.h"

namespace chess {
namespace {

// Every number of a "go" is brought into these before anything computes with it: a day for the
// times, far beyond any search the game asks for, and far from overflowing a deadline.
constexpr int64_t maxMilliseconds = 24 * 60 * 60 * 1000;
constexpr int64_t maxNodes = 1'000'000'000'000;
constexpr int64_t maxDepth = 100;
constexpr int64_t maxMovesToGo = 1000;
// A "go" whose words all had to be refused still gets a prompt answer: the strongest level's
// budget, instead of a search without limit.
constexpr int64_t fallbackNodes = 100000;

struct NumberedWord {
  std::string_view name;
  int64_t GoLimits::*field;
  int64_t max;
};

constexpr NumberedWord numberedWords[] = {
    {"nodes", &GoLimits::nodes, maxNodes},          {"movetime", &GoLimits::movetime, maxMilliseconds},
    {"depth", &GoLimits::depth, maxDepth},          {"wtime", &GoLimits::wtime, maxMilliseconds},
    {"btime", &GoLimits::btime, maxMilliseconds},   {"winc", &GoLimits::winc, maxMilliseconds},
    {"binc", &GoLimits::binc, maxMilliseconds},     {"movestogo", &GoLimits::movestogo, maxMovesToGo}};

const NumberedWord* findNumberedWord(std::string_view word) {
  for (const NumberedWord& w : numberedWords)
    if (w.name == word) return &w;
  return nullptr;
}

}  // namespace

GoLimits parseGo(std::string_view arguments) {
  GoLimits limits;
  bool refused = false;
  auto words = splitWords(arguments);
  for (size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    if (word == "infinite") {
      limits.infinite = true;
      continue;
    }
    const NumberedWord* numbered = findNumberedWord(word);
    if (!numbered) {
      libraryLog("go: unknown word skipped: " + std::string(word));
      refused = true;
      continue;
    }
    std::string_view text = i + 1 < words.size() ? words[++i] : std::string_view();
    auto number = readBoundedNumber(text, 0, numbered->max);
    if (!number) {
      libraryLog("go: bad number for " + std::string(word) + " skipped");
      refused = true;
      continue;
    }
    if (number->clamped) {
      libraryLog("go: " + std::string(word) + " " + std::string(text) + " taken as " + std::to_string(number->value));
      refused = refused || number->value == 0;  // a limit asked for and gone
    }
    limits.*numbered->field = number->value;
  }
  if (refused && !limits.hasLimit()) {
    libraryLog("go: no usable limit left; searching " + std::to_string(fallbackNodes) + " nodes");
    limits.nodes = fallbackNodes;
    limits.fallback = true;
  }
  return limits;
}

std::string GoLimits::commandText() const {
  std::string text = "go";
  for (const NumberedWord& w : numberedWords)
    if (int64_t value = this->*w.field; value > 0) text += " " + std::string(w.name) + " " + std::to_string(value);
  if (infinite) text += " infinite";
  return text;
}

}  // namespace chess
