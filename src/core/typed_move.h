// A move typed as text: SAN with a language's piece letters (Nf3, Cf3, Sf3, O-O, 0-0, e8=Q) or
// coordinates (e2e4, e7e8q). What is typed so far offers the legal moves it could still become.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/san.h"
#include "engine/library/position.h"

namespace core {

struct TypedCandidate {
  std::string san;     // in the language's letters, with its check mark
  std::string coords;  // as the game writes moves: e2e4, e7e8q, castling as the king's move
};

// The legal moves whose SAN or coordinates begin with `typed`. Captures, "=", check marks and
// the case of the letters are not needed to match; "0" stands for "O".
std::vector<TypedCandidate> typedMatches(const chess::Position& pos, std::string_view typed, const PieceLetters& letters);

enum class TypedVerdict { move, ambiguous, unknown };
struct TypedResult {
  TypedVerdict verdict = TypedVerdict::unknown;
  std::string coords;  // the move, for TypedVerdict::move
};

// The one legal move that the whole of `typed` names. A piece letter may be typed lower-case
// when that names no other move ("nf3"; "bc4" stays a bishop's only when no pawn takes on c4).
TypedResult readTypedMove(const chess::Position& pos, std::string_view typed, const PieceLetters& letters);

}  // namespace core
