#include "engine/library/go_command.h"

#include <charconv>
#include <utility>

#include "engine/library/library_log.h"
#include "engine/library/words.h"

namespace chess {
namespace {

bool parseNumber(std::string_view word, int64_t& value) {
  int64_t parsed = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), parsed);
  if (ec != std::errc() || end != word.data() + word.size() || parsed < 0) return false;
  value = parsed;
  return true;
}

}  // namespace

GoLimits parseGo(std::string_view arguments) {
  GoLimits limits;
  std::pair<std::string_view, int64_t*> numbered[] = {
      {"nodes", &limits.nodes}, {"movetime", &limits.movetime}, {"depth", &limits.depth},
      {"wtime", &limits.wtime}, {"btime", &limits.btime},       {"winc", &limits.winc},
      {"binc", &limits.binc},   {"movestogo", &limits.movestogo}};
  auto words = splitWords(arguments);
  for (size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    if (word == "infinite") {
      limits.infinite = true;
      continue;
    }
    int64_t* target = nullptr;
    for (auto& [name, field] : numbered)
      if (word == name) target = field;
    if (!target) {
      libraryLog("go: unknown word skipped: " + std::string(word));
      continue;
    }
    std::string_view number = i + 1 < words.size() ? words[++i] : std::string_view();
    if (!parseNumber(number, *target)) libraryLog("go: bad number for " + std::string(word) + " skipped");
  }
  return limits;
}

std::string GoLimits::commandText() const {
  std::string text = "go";
  std::pair<const char*, int64_t> numbered[] = {{"nodes", nodes}, {"movetime", movetime}, {"depth", depth},
                                                {"wtime", wtime}, {"btime", btime},       {"winc", winc},
                                                {"binc", binc},   {"movestogo", movestogo}};
  for (auto [name, value] : numbered)
    if (value > 0) text += std::string(" ") + name + " " + std::to_string(value);
  if (infinite) text += " infinite";
  return text;
}

}  // namespace chess
