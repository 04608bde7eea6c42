// Splitting command and FEN text into its space-separated words, and reading their numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace chess {

// The words of `text`, in order; runs of spaces separate them and make no empty words.
std::vector<std::string_view> splitWords(std::string_view text);

struct BoundedNumber {
  int64_t value;
  bool clamped;  // the word's number lay outside the range and `value` is the nearer end
};

// The whole decimal number `word` (digits with an optional leading minus), brought into
// [lo, hi] before anything computes with it, however many digits it has. Nullopt when the word
// is not such a number.
std::optional<BoundedNumber> readBoundedNumber(std::string_view word, int64_t lo, int64_t hi);

}  // namespace chess
