// Legal-move generation. With one king to guard, moves come out legal by construction: check and
// pin masks restrict every piece, the king steps only onto squares no enemy attacks, and only
// en passant and castling (a few per position) are tried on the board. Any other number of kings
// (set-up boards) goes through the pseudo-legal moves and a king-safety test of each.
#include "engine/library/movegen.h"

namespace chess {
namespace {

bool isPromotionSquare(Square s) { return rankOf(s) == 0 || rankOf(s) == 7; }

// Collects the moves in order.
struct ListSink {
  MoveList& list;
  void pawnMoves(Square from, Bitboard targets) {
    for (; targets; targets &= targets - 1) {
      Square to = lsb(targets);
      if (isPromotionSquare(to)) {
        for (PieceType t : {queen, rook, bishop, knight}) list.push(Move(from, to, MoveKind::promotion, t));
      } else {
        list.push(Move(from, to));
      }
    }
  }
  void moves(Square from, Bitboard targets) {
    for (; targets; targets &= targets - 1) list.push(Move(from, lsb(targets)));
  }
  void move(Move m) { list.push(m); }
};

// Only counts them, for the last ply of perft.
struct CountSink {
  uint64_t count = 0;
  void pawnMoves(Square, Bitboard targets) {
    constexpr Bitboard promotionRanks = rankMask(0) | rankMask(7);
    count += uint64_t(popCount(targets & ~promotionRanks)) + 4 * uint64_t(popCount(targets & promotionRanks));
  }
  void moves(Square, Bitboard targets) { count += uint64_t(popCount(targets)); }
  void move(Move) { ++count; }
};

// The pieces of colour `by` that attack s.
Bitboard attackersOf(const Position& pos, Square s, Color by, Bitboard occ) {
  const Bitboard straight = pos.pieces(rook) | pos.pieces(queen);
  const Bitboard diagonal = pos.pieces(bishop) | pos.pieces(queen);
  return pos.pieces(by) & ((pawnAttacks(~by, s) & pos.pieces(pawn)) | (knightAttacks(s) & pos.pieces(knight)) |
                           (kingAttacks(s) & pos.pieces(king)) | (rookAttacks(s, occ) & straight) |
                           (bishopAttacks(s, occ) & diagonal));
}

// Our pieces that alone stand between our king and an enemy slider.
Bitboard pinnedPieces(const Position& pos, Square kingSquare, Color us) {
  const Color them = ~us;
  const Bitboard occ = pos.occupied();
  Bitboard snipers = pos.pieces(them) & ((rookAttacks(kingSquare, 0) & (pos.pieces(rook) | pos.pieces(queen))) |
                                         (bishopAttacks(kingSquare, 0) & (pos.pieces(bishop) | pos.pieces(queen))));
  Bitboard pinned = 0;
  while (snipers) {
    Bitboard inBetween = between(kingSquare, popLsb(snipers)) & occ;
    if (inBetween && !(inBetween & (inBetween - 1))) pinned |= inBetween & pos.pieces(us);
  }
  return pinned;
}

// The castlings whose squares are free: the squares both pieces cross empty (but for the two of
// them) and the king's path, its own square included, free of attack. The final square is left
// to leavesKingSafe.
template <class Take>
void forEachCastling(const Position& pos, Square kingSquare, Take take) {
  const Color us = pos.sideToMove();
  for (CastlingSide side : {kingSide, queenSide}) {
    Square rookSquare = pos.castlingRook(us, side);
    if (rookSquare == noSquare) continue;
    Square kingTo = Position::castlingKingTarget(us, kingSquare, rookSquare);
    Square rookTo = Position::castlingRookTarget(us, kingSquare, rookSquare);
    Bitboard mustBeEmpty = (rankSpan(kingSquare, kingTo) | rankSpan(rookSquare, rookTo)) &
                           ~bit(kingSquare) & ~bit(rookSquare);
    if (pos.occupied() & mustBeEmpty) continue;
    bool pathAttacked = false;
    for (Bitboard path = rankSpan(kingSquare, kingTo); path && !pathAttacked;)
      pathAttacked = pos.attackedBy(popLsb(path), ~us);
    if (!pathAttacked) take(Move(kingSquare, rookSquare, MoveKind::castling));
  }
}

// The moves of the side to move in the order "legalmove" gives them: pawns, then the other
// pieces, each by its square, then castling. Legal ones guard `kingSquare`, the side's one king;
// pseudo-legal ones (castling through attack already left out) take `kingSquare` only for
// castling, which needs a single king.
template <bool legal, class Sink>
[[gnu::always_inline]] inline void generateMoves(const Position& pos, Square kingSquare, Sink& sink) {
  const Color us = pos.sideToMove(), them = ~us;
  const Bitboard occ = pos.occupied(), own = pos.pieces(us);
  const Bitboard targets = ~own & ~pos.pieces(king);  // a king is never taken
  Bitboard checkers = 0, checkMask = ~Bitboard(0), pinned = 0;
  if constexpr (legal) {
    checkers = attackersOf(pos, kingSquare, them, occ);
    if (checkers) checkMask = between(kingSquare, lsb(checkers)) | checkers;
    pinned = pinnedPieces(pos, kingSquare, us);
  }
  const bool doubleCheck = checkers & (checkers - 1);
  auto allowed = [&](Square from) {
    return checkMask & (pinned & bit(from) ? lineThrough(kingSquare, from) : ~Bitboard(0));
  };

  if (!doubleCheck) {
    const Bitboard empty = ~occ;
    const int forward = us == white ? 8 : -8;
    for (Bitboard pawns = pos.pieces(us, pawn); pawns;) {
      const Square from = popLsb(pawns);
      const Bitboard mayGo = allowed(from);
      const Square one = from + forward;
      if (one >= 0 && one < 64 && (empty & bit(one))) {
        sink.pawnMoves(from, bit(one) & mayGo);
        const Square two = one + forward;
        if (relativeRank(us, rankOf(from)) == 1 && (empty & mayGo & bit(two))) sink.moves(from, bit(two));
      }
      sink.pawnMoves(from, pawnAttacks(us, from) & pos.pieces(them) & targets & mayGo);
      if (pos.enPassant() != noSquare && (pawnAttacks(us, from) & bit(pos.enPassant()))) {
        // Taking en passant empties two squares of one line: tried on the board.
        Move m(from, pos.enPassant(), MoveKind::enPassant);
        if (!legal || leavesKingSafe(pos, m)) sink.move(m);
      }
    }
  }

  const Bitboard withoutKing = legal ? occ & ~bit(kingSquare) : occ;
  for (Bitboard pieces = own & ~pos.pieces(pawn); pieces;) {
    const Square from = popLsb(pieces);
    if (legal && from == kingSquare) {
      Bitboard safe = 0;
      for (Bitboard steps = kingAttacks(from) & targets; steps;) {
        Square to = popLsb(steps);
        if (!pos.attackedBy(to, them, withoutKing, pos.pieces(them))) safe |= bit(to);
      }
      sink.moves(from, safe);
      continue;
    }
    if (doubleCheck) continue;
    Bitboard reach = 0;
    switch (typeOf(pos.pieceOn(from))) {
      case knight: reach = knightAttacks(from); break;
      case bishop: reach = bishopAttacks(from, occ); break;
      case rook: reach = rookAttacks(from, occ); break;
      case queen: reach = bishopAttacks(from, occ) | rookAttacks(from, occ); break;
      case king: reach = kingAttacks(from); break;
      default: break;
    }
    sink.moves(from, reach & targets & allowed(from));
  }

  if (kingSquare == noSquare || checkers) return;
  if (pos.castlingRook(us, kingSide) != noSquare || pos.castlingRook(us, queenSide) != noSquare)
    forEachCastling(pos, kingSquare, [&](Move m) {
      if (!legal || leavesKingSafe(pos, m)) sink.move(m);
    });
}

Square singleKing(const Position& pos) {
  Bitboard kings = pos.pieces(pos.sideToMove(), king);
  return kings && !(kings & (kings - 1)) ? lsb(kings) : noSquare;
}

// Set-up boards with no king or several kings of the side to move.
void generateByTest(const Position& pos, MoveList& list) {
  MoveList pseudo;
  generatePseudoLegal(pos, pseudo);
  list.size = 0;
  for (Move m : pseudo)
    if (leavesKingSafe(pos, m)) list.push(m);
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
  list.size = 0;
  ListSink sink{list};
  generateMoves<false>(pos, singleKing(pos), sink);
}

void generateLegal(const Position& pos, MoveList& list) {
  Square kingSquare = singleKing(pos);
  if (kingSquare == noSquare) return generateByTest(pos, list);
  list.size = 0;
  ListSink sink{list};
  generateMoves<true>(pos, kingSquare, sink);
}

// The last ply is only counted, with the processor's own popcount where it has one (chosen when
// the library loads, so one build runs everywhere).
__attribute__((target_clones("popcnt", "default"))) uint64_t countLegal(const Position& pos) {
  Square kingSquare = singleKing(pos);
  if (kingSquare == noSquare) {
    MoveList list;
    generateByTest(pos, list);
    return uint64_t(list.size);
  }
  CountSink sink;
  generateMoves<true>(pos, kingSquare, sink);
  return sink.count;
}

uint64_t perft(Position& pos, int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return countLegal(pos);
  MoveList list;
  generateLegal(pos, list);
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
