// Reading a FEN from outside the game (a paste, a file, a PGN's FEN tag): the library's FEN rules
// plus the editor's king rules, with the first bad field named.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/library/position.h"

namespace core {

struct FenReading {
  std::optional<chess::Position> position;
  std::string badToken;  // the first field that is wrong (the whole text when fields are missing)
  std::string reason;
};

// Four to six fields; missing counters read as "0 1". Each side has exactly one king, and the
// side not to move is not in check, as in the position editor.
FenReading readFen(std::string_view text, bool chess960);

}  // namespace core
