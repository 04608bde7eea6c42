// Basic chess types of the engine library: squares, colours, pieces, moves and bitboards.
#pragma once

#include <bit>
#include <cstdint>

namespace chess {

using Bitboard = uint64_t;
using Square = int;  // 0 = a1, 7 = h1, 63 = h8

constexpr Square noSquare = 64;

enum Color : uint8_t { white = 0, black = 1 };
constexpr Color operator~(Color c) { return Color(c ^ 1); }

enum PieceType : uint8_t { pawn, knight, bishop, rook, queen, king, noPieceType };

// A piece is colour * 6 + type; noPiece marks an empty square.
using Piece = uint8_t;
constexpr Piece noPiece = 12;
constexpr Piece makePiece(Color c, PieceType t) { return Piece(c * 6 + t); }
constexpr Color colorOf(Piece p) { return Color(p / 6); }
constexpr PieceType typeOf(Piece p) { return PieceType(p % 6); }

constexpr int fileOf(Square s) { return s & 7; }
constexpr int rankOf(Square s) { return s >> 3; }
constexpr Square makeSquare(int file, int rank) { return rank * 8 + file; }
// The rank as seen from `c`: rank 0 is c's own back rank.
constexpr int relativeRank(Color c, int rank) { return c == white ? rank : 7 - rank; }

constexpr Bitboard bit(Square s) { return Bitboard(1) << s; }
inline Square lsb(Bitboard b) { return std::countr_zero(b); }
inline Square msb(Bitboard b) { return 63 - std::countl_zero(b); }
inline Square popLsb(Bitboard& b) {
  Square s = lsb(b);
  b &= b - 1;
  return s;
}
inline int popCount(Bitboard b) { return std::popcount(b); }

enum class MoveKind : uint8_t { normal, promotion, enPassant, castling };

// A move packed in 16 bits. A castling move goes from the king to its own rook, which names
// the castling unambiguously in standard chess and in Chess960 alike.
class Move {
 public:
  constexpr Move() = default;
  constexpr Move(Square from, Square to, MoveKind kind = MoveKind::normal, PieceType promo = knight)
      : data_(uint16_t(from | (to << 6) | (int(kind) << 12) | ((promo - knight) << 14))) {}
  constexpr Square from() const { return data_ & 63; }
  constexpr Square to() const { return (data_ >> 6) & 63; }
  constexpr MoveKind kind() const { return MoveKind((data_ >> 12) & 3); }
  constexpr PieceType promotion() const { return PieceType(((data_ >> 14) & 3) + knight); }
  constexpr bool isNone() const { return data_ == 0; }
  constexpr bool operator==(const Move&) const = default;

 private:
  uint16_t data_ = 0;
};

// Room for every move of any position the FEN reader accepts, reachable in a game or not. The
// moves other than promotions and castlings are distinct (from, to) pairs of an own square and a
// square that is not own: at most 32 * 32. Promotions add three moves to each pawn step onto the
// last rank (at most 8 pawns, 3 steps each), castling two moves.
constexpr int maxMoves = 32 * 32 + 8 * 3 * 3 + 2;

// The bound is the list's own: push never writes past the room, whoever calls it.
struct MoveList {
  // The room is not cleared: only moves below `size` are ever read.
  MoveList() {}
  union {
    Move moves[maxMoves];
  };
  int size = 0;
  void push(Move m) {
    if (size < maxMoves) moves[size++] = m;
  }
  const Move* begin() const { return moves; }
  const Move* end() const { return moves + size; }
};

}  // namespace chess
