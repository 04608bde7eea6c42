/*
 * Reads move texts into squares, decides whether a king move is a castling, and replays moves on a
 * bare board of piece codes. Both written forms of a castling end in complete(), which derives the
 * final squares from the side the rook stands on. applyMove chains parseMove and castlingBefore,
 * then handles en passant and promotion itself. Nothing here checks that a move is legal.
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
  // Tested before the distance, because in Chess960 the rook may stand right beside the king.
  if (board[m.cD][m.rD] == ownRook) return complete(m.rS, m.cS, m.cD);
  if (std::abs(m.cD - m.cS) <= 1) return std::nullopt;
  int step = m.cD > m.cS ? 1 : -1;
  int rook = step > 0 ? 7 : 0;
  if (chess960) {
    // The outermost own rook on the side of travel.
    for (int c = step > 0 ? 7 : 0; c != m.cS; c -= step)
      if (board[c][m.rS] == ownRook) {
        rook = c;
        break;
      }
  }
  return complete(m.rS, m.cS, rook);
}

Castling castlingOfRecord(const MoveSquares& m, bool chess960) {
  bool twoFileForm = !chess960 && m.cD != 0 && m.cD != 7;
  int rook = twoFileForm ? (m.cD > m.cS ? 7 : 0) : m.cD;
  return complete(m.rS, m.cS, rook);
}

std::string rookFormOf(const Castling& c) { return squareName(c.kingFrom, c.riga) + squareName(c.rookFrom, c.riga); }

void applyMove(Board& board, const std::string& move, bool chess960) {
  auto m = parseMove(move);
  if (!m) return;
  int piece = board[m->cS][m->rS];
  if (auto c = castlingBefore(board, *m, chess960)) {
    int rook = board[c->rookFrom][c->riga];
    // Both start squares are emptied before either piece is set down, since they may overlap: with
    // king f1 and rook g1 the two swap places.
    board[c->kingFrom][c->riga] = 0;
    board[c->rookFrom][c->riga] = 0;
    board[c->kingTo][c->riga] = piece;
    board[c->rookTo][c->riga] = rook;
    return;
  }
  bool pawn = piece == pedoneBianco || piece == pedoneNero;
  // A pawn changing file onto an empty square takes en passant: e5d6 empties d5. The test reads
  // the destination, so it must come before the pawn is placed.
  if (pawn && m->cS != m->cD && board[m->cD][m->rD] == 0) board[m->cD][m->rS] = 0;
  board[m->cD][m->rD] = piece;
  board[m->cS][m->rS] = 0;
  if (move.size() >= 5 && pawn) {
    int code = 0;
    switch (move[4]) {
      case 'q': code = reginaBianco; break;
      case 'r': code = torreBianco; break;
      case 'b': code = alfiereBianco; break;
      case 'n': code = cavalloBianco; break;
      default: return;
    }
    // Black codes are one above White's, so 'q' gives 9 or 10.
    board[m->cD][m->rD] = code + (piece == pedoneNero ? 1 : 0);
  }
}

}  // namespace core
