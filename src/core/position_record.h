// The match's positions under the engine library's own rules: its start and every move since.
// The game takes its FEN, check, legal moves and repetitions from here, so it can never disagree
// with the engine about what the board allows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/game_records.h"
#include "engine/library/position.h"

namespace core {

// What makes two positions the same for a repetition: the placement, the side to move, the
// castling rights and whether an en passant capture can be made.
struct RepetitionKey {
  std::array<chess::Piece, 64> placement{};
  chess::Color side = chess::white;
  chess::Square castling[2][2] = {};
  chess::Square enPassant = chess::noSquare;
  bool operator==(const RepetitionKey&) const = default;
};
RepetitionKey repetitionKeyOf(const chess::Position& pos);

class PositionRecord {
 public:
  // Reads the start; nullopt, with the library's reason in `error`, when it refuses it.
  static std::optional<PositionRecord> fromFen(const std::string& fen, bool chess960, std::string* error = nullptr);

  // Plays a move written as the game writes it (e2e4, e7e8q, either castling form); false,
  // changing nothing, when it is not legal here.
  bool play(const std::string& move);

  const chess::Position& start() const { return start_; }
  const chess::Position& current() const { return current_; }
  const std::vector<chess::Move>& moves() const { return moves_; }
  // The positions before each move, oldest first (the start is positions()[0] when there are moves).
  const std::vector<chess::Position>& positions() const { return before_; }
  std::string fen() const { return current_.fen(); }
  // The legal moves of the side to move, as the game writes them.
  std::vector<std::string> legalMoves() const;
  bool inCheck() const { return current_.inCheck(); }
  // How many earlier positions of the record equal the current one.
  int repetitions() const;

 private:
  chess::Position start_;
  chess::Position current_;
  std::vector<chess::Move> moves_;
  std::vector<chess::Position> before_;
  std::vector<RepetitionKey> keys_;  // one per position, the current one last
};

// ---- the game's piece codes and the library's pieces
chess::Piece pieceOfCode(int code);  // noPiece for 0 or a code outside 1..12
int codeOfPiece(chess::Piece piece);  // 0 for noPiece
Board boardOf(const chess::Position& pos);

// The placement field of a FEN for a board of piece codes.
std::string placementOf(const Board& board);
// The castling rights a board of piece codes can have when nothing is known of its history: a
// king on its back rank keeps the right towards a rook that stands where castling needs it (the
// corner rook beside an e-file king in standard chess; the outermost rook on that side in
// Chess960). KQkq letters in standard chess, the rooks' files in Chess960; "-" for none.
std::string castlingFieldOf(const Board& board, bool chess960);
// A whole FEN for a board whose history is unknown: the rights above, no en passant square.
std::string startFenOf(const Board& board, bool whiteToMove, bool chess960, int halfmoveClock, int fullmoveNumber);

}  // namespace core
