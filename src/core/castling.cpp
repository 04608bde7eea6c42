/*
 * Reads move texts into board squares and works out where king and rook start and land in a
 * castling. parseMove yields the squares that castlingBefore and castlingOfRecord take; the first
 * also needs the position before the move, the second relies on the squares alone. Both finish in
 * complete, which picks the landing files from the rook's side of the king.
 */
#include "core/castling.h"

#include <cstdlib>

namespace core {
namespace {

bool isKing(int code) { return code == reBianco || code == reNero; }

Castling complete(int riga, int kingFrom, int rookFrom) {
  bool kingSide = rookFrom > kingFrom;
  return {riga, kingFrom, kingSide ? 6 : 2, rookFrom, kingSide ? 5 : 3};
}

}  // namespace

std::optional<MoveSquares> parseMove(const std::string& move) {
  if (move.size() < 4) return std::nullopt;
  auto from = parseSquare(std::string_view(move).substr(0, 2));
  auto to = parseSquare(std::string_view(move).substr(2, 2));
  if (!from || !to) return std::nullopt;
  return MoveSquares{from->first, from->second, to->first, to->second};
}

std::optional<Castling> castlingBefore(const Board& board, const MoveSquares& m, bool chess960) {
  int king = board[m.cS][m.rS];
  if (!isKing(king) || m.rS != m.rD || m.cS == m.cD) return std::nullopt;
  int ownRook = king == reBianco ? torreBianco : torreNero;
  // Must precede the distance test: a Chess960 king may stand right beside its rook.
  if (board[m.cD][m.rD] == ownRook) return complete(m.rS, m.cS, m.cD);
  if (std::abs(m.cD - m.cS) <= 1) return std::nullopt;
  int step = m.cD > m.cS ? 1 : -1;
  int rook = step > 0 ? 7 : 0;
  if (chess960) {
    // The outermost own rook on the side of travel.
    for (int c = step > 0 ? 7 : 0; c != m.cS; c -= step)
      if (board[c][m.rS] == ownRook) {
        // The scan runs from the edge towards the king, so the first rook met is the outermost.
        rook = c;
        break;
      }
  }
  return complete(m.rS, m.cS, rook);
}

Castling castlingOfRecord(const MoveSquares& m, bool chess960) {
  // A target on file 0 or 7 is read as the rook's own square, so e1g1 and e1h1 both give rook file
  // 7.
  bool twoFileForm = !chess960 && m.cD != 0 && m.cD != 7;
  int rook = twoFileForm ? (m.cD > m.cS ? 7 : 0) : m.cD;
  return complete(m.rS, m.cS, rook);
}

std::string rookFormOf(const Castling& c) { return squareName(c.kingFrom, c.riga) + squareName(c.rookFrom, c.riga); }

}  // namespace core
