/*
 * Cuts text into words that are views of the caller's characters, which must outlive them, and
 * reads such a word as a number held within bounds.
 */
#include "engine/library/words.h"

#include <algorithm>
#include <charconv>

namespace chess {

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<BoundedNumber> readBoundedNumber(std::string_view word, int64_t lo, int64_t hi) {
  int64_t parsed = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), parsed);
  if (end != word.data() + word.size() || word.empty()) return std::nullopt;
  // On overflow from_chars leaves parsed untouched but still passes every digit, so the sign alone
  // picks the end.
  if (ec == std::errc::result_out_of_range) return BoundedNumber{word.front() == '-' ? lo : hi, true};
  if (ec != std::errc()) return std::nullopt;
  int64_t value = std::clamp(parsed, lo, hi);
  return BoundedNumber{value, value != parsed};
}

}  // namespace chess
