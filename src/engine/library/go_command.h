// The limits of a "go" command, read strictly so that only well-formed limits in a sane range
// reach Stockfish and the library's deadlines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace chess {

struct GoLimits {
  int64_t nodes = 0;     // 0: no limit
  int64_t movetime = 0;  // milliseconds, 0: no limit
  int64_t depth = 0;
  int64_t wtime = 0, btime = 0, winc = 0, binc = 0, movestogo = 0;
  bool infinite = false;
  bool fallback = false;  // the budget is the library's own, after the asked limits were refused

  // The "go" line to send on, rebuilt from the limits.
  std::string commandText() const;
  bool hasLimit() const { return nodes || movetime || depth || wtime || btime || infinite; }
};

// Reads the words after "go". Numbers are cut into their range; unknown words and bad numbers
// are logged and skipped, and when that leaves no limit the search gets a fixed node budget.
GoLimits parseGo(std::string_view arguments);

}  // namespace chess
