// Standard algebraic notation (Nf3, exd6, O-O, e8=Q+) with the piece letters of a language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/library/position.h"

namespace core {

// The letters of king, queen, rook, bishop and knight.
struct PieceLetters {
  char king = 'K', queen = 'Q', rook = 'R', bishop = 'B', knight = 'N';
  char of(chess::PieceType t) const;
};
inline constexpr PieceLetters kEnglishLetters{};
inline constexpr PieceLetters kItalianLetters{'R', 'D', 'T', 'A', 'C'};
inline constexpr PieceLetters kGermanLetters{'K', 'D', 'T', 'L', 'S'};
// The letters of a language block name ("italiano", "english", "deutsch"); English for others.
PieceLetters pieceLettersFor(std::string_view language);

// The SAN of a legal move of `before`, with "+" or "#" when it checks or mates.
std::string sanOf(const chess::Position& before, chess::Move move, const PieceLetters& letters = kEnglishLetters);

// The legal move of `pos` that a SAN token names. Check marks, "!" and "?" suffixes, "0-0",
// a promotion without "=" and more disambiguation than needed are accepted; nullopt when the
// token names no legal move or more than one.
std::optional<chess::Move> parseSan(const chess::Position& pos, std::string_view token,
                                    const PieceLetters& letters = kEnglishLetters);

}  // namespace core
