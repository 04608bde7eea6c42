// Legal-move generation: pseudo-legal moves filtered by a king-safety test on the new occupancy.
#include "engine/library/movegen.h"

namespace chess {
namespace {

// Reaching either end rank yields four promotions instead of one plain move; testing both ranks
// serves both colours.
void addPawnMoves(MoveList& list, Square from, Square to) {
  if (rankOf(to) == 0 || rankOf(to) == 7) {
    for (PieceType t : {queen, rook, bishop, knight}) list.push(Move(from, to, MoveKind::promotion, t));
  } else {
    list.push(Move(from, to));
  }
}

void generatePawnMoves(const Position& pos, MoveList& list, Bitboard targets) {
  const Color us = pos.sideToMove();
  const Bitboard empty = ~pos.occupied();
  const int forward = us == white ? 8 : -8;
  for (Bitboard pawns = pos.pieces(us, pawn); pawns;) {
    Square from = popLsb(pawns);
    Square one = from + forward;
    // The range test matters for a pawn already on its last rank: a white one on 60 would step to
    // 68.
    if (one >= 0 && one < 64 && (empty & bit(one))) {
      addPawnMoves(list, from, one);
      Square two = one + forward;
      // Nested in the single step, so both squares must be empty; from e2 (12) these are 20 and
      // 28. Starting on the second rank keeps the far square on the board.
      if (relativeRank(us, rankOf(from)) == 1 && (empty & bit(two))) list.push(Move(from, two));
    }
    for (Bitboard hits = pawnAttacks(us, from) & targets & pos.pieces(~us); hits;)
      addPawnMoves(list, from, popLsb(hits));
    // The en passant square is empty, so the capture mask above cannot find it.
    if (pos.enPassant() != noSquare && (pawnAttacks(us, from) & bit(pos.enPassant())))
      list.push(Move(from, pos.enPassant(), MoveKind::enPassant));
  }
}

void generatePieceMoves(const Position& pos, MoveList& list, Bitboard targets) {
  const Color us = pos.sideToMove();
  const Bitboard occ = pos.occupied();
  for (Bitboard own = pos.pieces(us) & ~pos.pieces(pawn); own;) {
    Square from = popLsb(own);
    Bitboard reach = 0;
    switch (typeOf(pos.pieceOn(from))) {
      case knight: reach = knightAttacks(from); break;
      case bishop: reach = bishopAttacks(from, occ); break;
      case rook: reach = rookAttacks(from, occ); break;
      case queen: reach = bishopAttacks(from, occ) | rookAttacks(from, occ); break;
      case king: reach = kingAttacks(from); break;
      default: break;
    }
    for (reach &= targets; reach;) list.push(Move(from, popLsb(reach)));
  }
}

// Castling needs the squares both pieces cross empty (but for the two of them) and the king's
// path, its own square included, free of attack; the final square is left to leavesKingSafe.
void generateCastling(const Position& pos, MoveList& list) {
  const Color us = pos.sideToMove();
  Bitboard kings = pos.pieces(us, king);
  // Castling is generated only for a side with exactly one king, which makes lsb below
  // unambiguous.
  if (popCount(kings) != 1) return;
  const Square kingSquare = lsb(kings);
  for (CastlingSide side : {kingSide, queenSide}) {
    Square rookSquare = pos.castlingRook(us, side);
    if (rookSquare == noSquare) continue;
    Square kingTo = Position::castlingKingTarget(us, kingSquare, rookSquare);
    Square rookTo = Position::castlingRookTarget(us, kingSquare, rookSquare);
    // With king e1 and rook a1 the king spans e1 to c1 and the rook a1 to d1, so b1, c1 and d1
    // must be empty. Only the king's span is tested for attack below, so an attacked b1 does not
    // matter.
    Bitboard mustBeEmpty = (rankSpan(kingSquare, kingTo) | rankSpan(rookSquare, rookTo)) &
                           ~bit(kingSquare) & ~bit(rookSquare);
    if (pos.occupied() & mustBeEmpty) continue;
    bool pathAttacked = false;
    for (Bitboard path = rankSpan(kingSquare, kingTo); path && !pathAttacked;)
      pathAttacked = pos.attackedBy(popLsb(path), ~us);
    if (!pathAttacked) list.push(Move(kingSquare, rookSquare, MoveKind::castling));
  }
}

}  // namespace

// Works out the occupancy, enemy set and king squares after the move without making it, then asks
// attackedBy about that board. A side without a king may play anything.
bool leavesKingSafe(const Position& pos, Move m) {
  const Color us = pos.sideToMove(), them = ~us;
  Bitboard kings = pos.pieces(us, king);
  if (!kings) return true;
  const Square from = m.from(), to = m.to();
  Bitboard occ = pos.occupied();
  Bitboard enemies = pos.pieces(them);
  if (m.kind() == MoveKind::castling) {
    Square kingTo = Position::castlingKingTarget(us, from, to);
    // Both start squares are cleared before the targets are set, since in Chess960 they can
    // coincide. The new occupancy can expose the king: with king c1, rook b1 and an enemy rook on
    // a1, castling takes the rook to d1 and opens the rank.
    occ = (occ & ~bit(from) & ~bit(to)) | bit(kingTo) | bit(Position::castlingRookTarget(us, from, to));
    kings = (kings & ~bit(from)) | bit(kingTo);
  } else {
    Square captured = m.kind() == MoveKind::enPassant ? (us == white ? to - 8 : to + 8) : to;
    // The captured square is cleared before the target is set because they are usually the same.
    // En passant differs: e5 takes d6 (43) empties d5 (35), which may open a line.
    occ = (occ & ~bit(from) & ~bit(captured)) | bit(to);
    // A captured piece must not count as still giving check.
    enemies &= ~bit(captured);
    if (kings & bit(from)) kings = (kings & ~bit(from)) | bit(to);
  }
  while (kings)
    if (pos.attackedBy(popLsb(kings), them, occ, enemies)) return false;
  return true;
}

void generatePseudoLegal(const Position& pos, MoveList& list) {
  // Leaves out own pieces and both kings, so no capture can take a king.
  const Bitboard targets = ~pos.pieces(pos.sideToMove()) & ~pos.pieces(king);
  list.size = 0;
  generatePawnMoves(pos, list, targets);
  generatePieceMoves(pos, list, targets);
  generateCastling(pos, list);
}

void generateLegal(const Position& pos, MoveList& list) {
  MoveList pseudo;
  generatePseudoLegal(pos, pseudo);
  list.size = 0;
  for (Move m : pseudo)
    if (leavesKingSafe(pos, m)) list.push(m);
}

uint64_t perft(Position& pos, int depth) {
  MoveList list;
  generateLegal(pos, list);
  // At depth 1 the list size is the answer, so the last moves are never made; depth 0 counts the
  // position itself as 1.
  if (depth <= 1) return depth == 1 ? uint64_t(list.size) : 1;
  uint64_t nodes = 0;
  for (Move m : list) {
    Undo undo;
    pos.makeMove(m, undo);
    nodes += perft(pos, depth - 1);
    pos.unmakeMove(m, undo);
  }
  return nodes;
}

}  // namespace chess
