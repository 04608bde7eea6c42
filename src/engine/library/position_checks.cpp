#include "engine/library/position_checks.h"

#include <algorithm>

namespace chess {
namespace {

std::string sideName(Color c) { return c == white ? "white" : "black"; }

// Why c's pieces cannot come from a game: more than 16, more than 8 pawns, or more queens,
// rooks, bishops and knights beyond the first set than its missing pawns could have become.
std::optional<std::string> impossibleMaterial(const Position& pos, Color c) {
  if (popCount(pos.pieces(c)) > 16) return sideName(c) + " has more than 16 pieces";
  int pawns = popCount(pos.pieces(c, pawn));
  if (pawns > 8) return sideName(c) + " has more than 8 pawns";
  int promoted = 0;
  for (auto [type, original] : {std::pair{queen, 1}, {rook, 2}, {bishop, 2}, {knight, 2}})
    promoted += std::max(0, popCount(pos.pieces(c, type)) - original);
  if (promoted > 8 - pawns) return sideName(c) + " has more pieces than its pawns could have become";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> stockfishCannotTake(const Position& pos) {
  for (Color c : {white, black})
    if (popCount(pos.pieces(c, king)) != 1) return sideName(c) + " does not have exactly one king";
  for (Color c : {white, black})
    if (auto why = impossibleMaterial(pos, c)) return why;
  if (pos.pieces(pawn) & (rankMask(0) | rankMask(7))) return "a pawn stands on the first or last rank";
  if (pos.kingAttacked(~pos.sideToMove())) return "the side not to move is in check";
  return std::nullopt;
}

}  // namespace chess
