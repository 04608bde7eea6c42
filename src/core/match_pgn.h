// A match as a PGN game: the tags that say who played, how it ended and from where it started.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/pgn.h"
#include "platform/date_time.h"

namespace core {

struct MatchFacts {
  std::string startFen;  // the match's start
  bool chess960 = false;
  bool edited = false;   // the start was set up in the editor
  std::vector<std::string> moves;
  platform::DateTime date;
  bool againstComputer = false;
  bool computerWhite = false;
  int level = 1;
  // How the match ended (the internal end type), empty while it goes on; a draw or not; the side
  // to move at the end, which is the loser of a mate or a time-out.
  std::string endType;
  bool draw = false;
  bool whiteToMove = true;
  std::optional<std::pair<int, int>> timeControl;  // seconds and increment, when timed
};

// "1-0", "0-1", "1/2-1/2", or "*" for a match that goes on.
std::string resultOf(const MatchFacts& match);
// The PGN tag value of how a match ended: "normal", "time forfeit" or "unterminated".
std::string terminationOf(const std::string& endType);
// The Seven Tag Roster, then Variant, SetUp and FEN for Chess960 and edited starts, TimeControl
// when timed, and Termination.
PgnGame pgnOfMatch(const MatchFacts& match);

}  // namespace core
