// Coordinate move notation.
#include "engine/library/move_notation.h"

#include "engine/library/movegen.h"

namespace chess {
namespace {

void writeSquare(Square s, char* out) {
  out[0] = char('a' + fileOf(s));
  out[1] = char('1' + rankOf(s));
}

}  // namespace

int writeMove(Move m, bool chess960, char* out) {
  Square to = m.to();
  // A castling move holds the rook's square as its target, so e1h1 is written as is for Chess960
  // and becomes e1g1 otherwise. The king's rank tells the colour, as no position is passed.
  if (m.kind() == MoveKind::castling && !chess960)
    to = Position::castlingKingTarget(Color(rankOf(m.from()) == 7), m.from(), m.to());
  writeSquare(m.from(), out);
  writeSquare(to, out + 2);
  if (m.kind() != MoveKind::promotion) return 4;
  // Relies on knight, bishop, rook and queen being consecutive in PieceType.
  out[4] = "nbrq"[m.promotion() - knight];
  return 5;
}

std::string moveText(Move m, bool chess960) {
  char buffer[5];
  return std::string(buffer, size_t(writeMove(m, chess960, buffer)));
}

std::optional<Move> parseMove(const Position& pos, std::string_view text) {
  if (text.size() != 4 && text.size() != 5) return std::nullopt;
  // Only the moves the text names get the king-safety test, not every move of the position.
  MoveList candidates;
  generatePseudoLegal(pos, candidates);
  char buffer[5];
  // The position's own notation goes first and so wins when a text fits two moves: in Chess960,
  // f1g1 is the king's step before it is castling with a rook on h1.
  for (bool chess960 : {pos.chess960(), !pos.chess960()})
    for (Move m : candidates) {
      int length = writeMove(m, chess960, buffer);
      if (std::string_view(buffer, size_t(length)) == text && leavesKingSafe(pos, m)) return m;
    }
  return std::nullopt;
}

}  // namespace chess
