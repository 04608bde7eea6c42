// Castling on the board model. A castling is written either as the king's own two-file move
// (e1g1, standard chess) or as the king moving onto its own rook (e1h1, the Chess960 form); in
// both the king ends on the g- or c-file and the rook on the f- or d-file of the back rank.
#pragma once

#include <optional>
#include <string>

#include "core/game_records.h"

namespace core {

struct Castling {
  int riga = 0;
  int kingFrom = 0, kingTo = 0;
  int rookFrom = 0, rookTo = 0;
};

// The squares of a move "c1r1c2r2..." (nothing for a malformed text).
struct MoveSquares {
  int cS, rS, cD, rD;
};
std::optional<MoveSquares> parseMove(const std::string& move);

// The castling a king move makes on `board` (the position before it), or nothing: the king
// moving onto its own rook, or a king move of more than one file along its rank. For the
// two-file form the rook is the corner one in standard chess and the outermost own rook on that
// side in Chess960.
std::optional<Castling> castlingBefore(const Board& board, const MoveSquares& m, bool chess960);

// The castling of a record that is known to be one (its rook id set, nothing captured). In
// standard chess a two-file move takes the corner rook; otherwise the rook stood on the square the
// move names.
Castling castlingOfRecord(const MoveSquares& m, bool chess960);

// A castling written as king-onto-rook.
std::string rookFormOf(const Castling& c);

}  // namespace core
