// What the game screen's move list shows: the moves in SAN and which one is marked.
#pragma once

#include <string>
#include <vector>

namespace core {

struct MoveListContent {
  std::vector<std::string> san;
  size_t markedPly = 0;     // the move shown (1 = the first), 0 for the start position
  bool browsing = false;    // an earlier position is shown instead of the live one
  int firstNumber = 1;      // the move number of the first move
  bool blackFirst = false;  // the first move is black's
  std::string title;        // the title line, localised
  bool operator==(const MoveListContent&) const = default;
};

}  // namespace core
