// Moves as coordinate text: e2e4, e7e8q; castling as the king's two-file move in standard chess
// and as the king moving onto its own rook in Chess960.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/library/position.h"

namespace chess {

// Writes the move (4 or 5 characters, no NUL) to out; returns the length.
int writeMove(Move m, bool chess960, char* out);
std::string moveText(Move m, bool chess960);

// The legal move of `pos` that `text` names. Either castling form is understood in either mode,
// as long as the text names no other legal move.
std::optional<Move> parseMove(const Position& pos, std::string_view text);

}  // namespace chess
