// Position: board state, attacks, make and take-back.
#include "engine/library/position.h"

#include <cassert>

namespace chess {

Position::Position() {
  // The board and the castling squares have no default initialisers, so they must be filled here.
  for (Piece& p : board_) p = noPiece;
  for (auto& side : castlingRook_) side[kingSide] = side[queenSide] = noSquare;
}

// Keeps the mailbox and both bitboard sets in step. The square must be empty, or the old piece's
// bits would stay set.
void Position::put(Piece p, Square s) {
  assert(board_[s] == noPiece);
  board_[s] = p;
  byColor_[colorOf(p)] |= bit(s);
  byType_[typeOf(p)] |= bit(s);
}

void Position::remove(Square s) {
  Piece p = board_[s];
  assert(p != noPiece);
  byColor_[colorOf(p)] &= ~bit(s);
  byType_[typeOf(p)] &= ~bit(s);
  board_[s] = noPiece;
}

// Looks outward from s: a pawn of one colour attacks s exactly where a pawn of the other colour on
// s would attack it. `occ` and `attackers` may describe a board after a move, but piece types come
// from the present one, so a captured piece must be masked out of `attackers`.
bool Position::attackedBy(Square s, Color by, Bitboard occ, Bitboard attackers) const {
  if (pawnAttacks(~by, s) & attackers & byType_[pawn]) return true;
  if (knightAttacks(s) & attackers & byType_[knight]) return true;
  if (kingAttacks(s) & attackers & byType_[king]) return true;
  Bitboard straight = attackers & (byType_[rook] | byType_[queen]);
  if (straight && (rookAttacks(s, occ) & straight)) return true;
  Bitboard diagonal = attackers & (byType_[bishop] | byType_[queen]);
  return diagonal && (bishopAttacks(s, occ) & diagonal);
}

bool Position::kingAttacked(Color c) const {
  for (Bitboard kings = pieces(c, king); kings;)
    if (attackedBy(popLsb(kings), ~c)) return true;
  return false;
}

Square Position::castlingKingTarget(Color c, Square king, Square rook) {
  return makeSquare(rook > king ? 6 : 2, relativeRank(c, 0));
}

Square Position::castlingRookTarget(Color c, Square king, Square rook) {
  return makeSquare(rook > king ? 5 : 3, relativeRank(c, 0));
}

// Called for both ends of a move, so a right goes when its rook moves away or is captured.
void Position::clearCastlingFor(Square s) {
  for (auto& side : castlingRook_)
    for (Square& rookSquare : side)
      if (rookSquare == s) rookSquare = noSquare;
}

// Saves the old state before changing anything. The same move and Undo must go to unmakeMove,
// latest move first.
void Position::makeMove(Move m, Undo& undo) {
  const Color us = side_;
  const Square from = m.from(), to = m.to();
  const Piece moving = board_[from];
  undo.captured = noPiece;
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 2; ++s) undo.castlingRook[c][s] = castlingRook_[c][s];
  undo.enPassant = enPassant_;
  undo.halfmoveClock = halfmoveClock_;

  enPassant_ = noSquare;
  ++halfmoveClock_;
  if (m.kind() == MoveKind::castling) {
    // Both pieces leave before either is placed: with king f1 and rook g1 in Chess960 they swap
    // squares.
    remove(from);
    remove(to);
    put(makePiece(us, king), castlingKingTarget(us, from, to));
    put(makePiece(us, rook), castlingRookTarget(us, from, to));
    castlingRook_[us][kingSide] = castlingRook_[us][queenSide] = noSquare;
  } else {
    const Square captureSquare = m.kind() == MoveKind::enPassant ? (us == white ? to - 8 : to + 8) : to;
    // The captured piece goes first, because put needs an empty square.
    if (board_[captureSquare] != noPiece) {
      undo.captured = board_[captureSquare];
      remove(captureSquare);
      halfmoveClock_ = 0;
    }
    remove(from);
    put(m.kind() == MoveKind::promotion ? makePiece(us, m.promotion()) : moving, to);
    if (typeOf(moving) == pawn) {
      halfmoveClock_ = 0;
      // Only record an en passant square that a pawn could actually use.
      Square behind = (from + to) / 2;
      // Only a double step gives 16: e2 to e4 is 12 ^ 28, with 20 behind it, while e2 to e3 gives
      // 24. Enemy pawns able to capture there stand where a pawn of ours on that square would
      // attack.
      if ((to ^ from) == 16 && (pawnAttacks(us, behind) & pieces(~us, pawn))) enPassant_ = behind;
    }
    if (typeOf(moving) == king) castlingRook_[us][kingSide] = castlingRook_[us][queenSide] = noSquare;
    clearCastlingFor(from);
    clearCastlingFor(to);
  }
  if (us == black) ++fullmove_;
  side_ = ~us;
}

void Position::unmakeMove(Move m, const Undo& undo) {
  // Flipped first, so `us` is again the side that made the move.
  side_ = ~side_;
  const Color us = side_;
  const Square from = m.from(), to = m.to();
  if (m.kind() == MoveKind::castling) {
    remove(castlingKingTarget(us, from, to));
    remove(castlingRookTarget(us, from, to));
    put(makePiece(us, king), from);
    put(makePiece(us, rook), to);
  } else {
    Piece moved = board_[to];
    remove(to);
    // The mover leaves the target before the captured piece returns to it; a promoted piece goes
    // back as a pawn.
    put(m.kind() == MoveKind::promotion ? makePiece(us, pawn) : moved, from);
    if (undo.captured != noPiece)
      put(undo.captured, m.kind() == MoveKind::enPassant ? (us == white ? to - 8 : to + 8) : to);
  }
  // Rights are copied back because the move alone cannot tell which ones existed before it.
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 2; ++s) castlingRook_[c][s] = undo.castlingRook[c][s];
  enPassant_ = undo.enPassant;
  halfmoveClock_ = undo.halfmoveClock;
  if (us == black) --fullmove_;
}

}  // namespace chess
