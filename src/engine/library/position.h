// A chess position with make and take-back, for standard chess and Chess960.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/library/bitboard.h"
#include "engine/library/types.h"

namespace chess {

enum CastlingSide : uint8_t { kingSide = 0, queenSide = 1 };

// What makeMove overwrites and unmakeMove puts back. The bitboards and the mailbox are
// recomputed from the move itself; only these fields are copied.
struct Undo {
  Piece captured = noPiece;
  Square castlingRook[2][2];
  Square enPassant = noSquare;
  int halfmoveClock = 0;
};

class Position {
 public:
  Position();

  // Parses FEN / X-FEN / Shredder-FEN. Castling rights that do not fit the board are dropped
  // (with a note in `repairs`); a malformed text gives nullopt and a reason in `error`.
  static std::optional<Position> fromFen(std::string_view fen, bool chess960, std::string* error,
                                         std::string* repairs = nullptr);
  static Position startPosition();
  // FEN of the position; castling as KQkq in standard chess, as rook files (HAha) in Chess960.
  std::string fen() const;

  Piece pieceOn(Square s) const { return board_[s]; }
  Bitboard pieces(Color c) const { return byColor_[c]; }
  Bitboard pieces(PieceType t) const { return byType_[t]; }
  Bitboard pieces(Color c, PieceType t) const { return byColor_[c] & byType_[t]; }
  Bitboard occupied() const { return byColor_[white] | byColor_[black]; }
  Color sideToMove() const { return side_; }
  Square enPassant() const { return enPassant_; }
  // The square of the rook that may still castle on that side, or noSquare.
  Square castlingRook(Color c, CastlingSide s) const { return castlingRook_[c][s]; }
  bool chess960() const { return chess960_; }
  int halfmoveClock() const { return halfmoveClock_; }
  int fullmoveNumber() const { return fullmove_; }

  // Is s attacked by a piece of colour `by` among `attackers`, with the board's occupancy `occ`?
  bool attackedBy(Square s, Color by, Bitboard occ, Bitboard attackers) const;
  bool attackedBy(Square s, Color by) const { return attackedBy(s, by, occupied(), pieces(by)); }
  // Is any king of colour c attacked?
  bool kingAttacked(Color c) const;
  bool inCheck() const { return kingAttacked(side_); }

  void makeMove(Move m, Undo& undo);
  void unmakeMove(Move m, const Undo& undo);

  // Where king and rook stand after castling on the side that `rook` names.
  static Square castlingKingTarget(Color c, Square king, Square rook);
  static Square castlingRookTarget(Color c, Square king, Square rook);

 private:
  void put(Piece p, Square s);
  void remove(Square s);
  void clearCastlingFor(Square s);
  void repairCastling(std::string* repairs);
  void repairEnPassant();
  bool parseCastlingField(std::string_view field, std::string* error);

  Bitboard byColor_[2] = {0, 0};
  Bitboard byType_[6] = {0, 0, 0, 0, 0, 0};
  Piece board_[64];
  Square castlingRook_[2][2];
  Square enPassant_ = noSquare;
  Color side_ = white;
  int halfmoveClock_ = 0;
  int fullmove_ = 1;
  bool chess960_ = false;
};

}  // namespace chess
