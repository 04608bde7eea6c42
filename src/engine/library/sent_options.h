// What Stockfish has been told of each option. Stockfish acts on every "setoption" it hears, even
// one that repeats a value (a repeated "Threads" builds its threads and their tables again, and its
// memory grows), so an option goes to it once and again only when its value changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chess {

struct OptionValue {
  std::string name;
  std::string value;
};

class SentOptions {
 public:
  // The line that sets the option, or nullopt when Stockfish already has that value. The value
  // counts as sent from here on.
  std::optional<std::string> lineFor(const OptionValue& option);
  // A fresh Stockfish has heard nothing yet.
  void forget() { sent_.clear(); }

 private:
  std::vector<OptionValue> sent_;  // a handful of options: a list beats a map
};

}  // namespace chess
