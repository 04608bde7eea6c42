// Splitting command and FEN text into its space-separated words.
#pragma once

#include <string_view>
#include <vector>

namespace chess {

// The words of `text`, in order; runs of spaces separate them and make no empty words.
std::vector<std::string_view> splitWords(std::string_view text);

}  // namespace chess
