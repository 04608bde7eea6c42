#include "engine/library/go_command.h"

#include <charconv>
#include <utility>

#include "engine/library/library_log.h"

namespace chess {
namespace {

std::string_view nextWord(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  size_t end = text.find(' ');
  std::string_view word = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  return word;
}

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
  for (std::string_view word = nextWord(arguments); !word.empty(); word = nextWord(arguments)) {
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
    std::string_view number = nextWord(arguments);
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
