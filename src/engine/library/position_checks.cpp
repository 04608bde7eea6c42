#include "engine/library/position_checks.h"

namespace chess {

std::optional<std::string> stockfishCannotTake(const Position& pos) {
  for (Color c : {white, black})
    if (popCount(pos.pieces(c, king)) != 1)
      return std::string(c == white ? "white" : "black") + " does not have exactly one king";
  if (pos.pieces(pawn) & (rankMask(0) | rankMask(7))) return "a pawn stands on the first or last rank";
  if (pos.kingAttacked(~pos.sideToMove())) return "the side not to move is in check";
  return std::nullopt;
}

}  // namespace chess
