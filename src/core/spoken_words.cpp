/*
 * Turns moves, squares, clock warnings and refusals into text of the player's language. A move
 * takes two steps: spokenMoveOf reads its facts from the board, then moveWords picks texts by key
 * and lets fillSlots insert the piece and square words. The facts come from what stands on the
 * origin and destination, so spokenMoveOf needs the board as it was before the move. No state is
 * kept between calls.
 */
#include "core/spoken_words.h"

#include <cstdlib>

#include "settings/lang.h"

namespace core {

using settings::Lang;

int kindOfLetter(char letter) {
  switch (letter) {
    case 'q': return regina;
    case 'r': return torre;
    case 'b': return alfiere;
    case 'n': return cavallo;
    default: return 0;
  }
}

std::optional<SpokenMove> spokenMoveOf(const Board& board, const std::string& move, bool chess960) {
  auto m = parseMove(move);
  if (!m) return std::nullopt;
  const Pedina mover = getInfo(m->cS, m->rS, board[m->cS][m->rS]);
  if (mover.tipo == 0) return std::nullopt;
  SpokenMove spoken;
  spoken.piece = mover.tipo;
  spoken.white = mover.colore;
  spoken.to = squareName(m->cD, m->rD);
  if (auto castle = castlingBefore(board, *m, chess960)) {
    // Files count from 0, so 6 is the g-file. Returning here skips the capture test below: in
    // Chess960 the king's destination may hold its own rook, which would be read as a captured
    // piece.
    spoken.castling = castle->kingTo == 6 ? 1 : 2;
    return spoken;
  }
  spoken.captured = getInfo(m->cD, m->rD, board[m->cD][m->rD]).tipo;
  // A pawn that changes file onto an empty square takes en passant: for e5d6 the victim stands on
  // d5, so the kind read from d6 is 0 and has to be set by hand.
  if (mover.tipo == pedone && spoken.captured == 0 && m->cD != m->cS) {
    spoken.enPassant = true;
    spoken.captured = pedone;
  }
  if (move.size() >= 5) spoken.promotion = move[4];
  return spoken;
}

std::string fillSlots(std::string text, const std::vector<std::pair<std::string, std::string>>& slots) {
  for (const auto& [slot, value] : slots) {
    const std::string mark = "{" + slot + "}";
    // The search resumes after the inserted value, so a value that contains its own mark cannot
    // loop forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

std::string joinSentences(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  const char last = first.back();
  return first + (last == '.' || last == '!' || last == '?' ? " " : ". ") + second;
}

std::string pieceWord(int kind) {
  // Indexed by kind, so the order must follow the kind numbers 1 to 6; the empty entry fills index
  // 0, and the range test gives an empty word for other kinds.
  static constexpr const char* keys[] = {"", "sayPawnStr", "sayBishopStr", "sayKnightStr", "sayRookStr", "sayQueenStr",
                                         "sayKingStr"};
  return kind >= 1 && kind <= 6 ? Lang::getString(keys[kind]) : std::string();
}

std::string sideWord(bool white) { return Lang::getString(white ? "sayWhiteStr" : "sayBlackStr"); }

std::string moveWords(const SpokenMove& move, SpokenStatus status) {
  std::string words;
  if (move.castling != 0) {
    words = Lang::getString(move.castling == 1 ? "sayShortCastleStr" : "sayLongCastleStr");
  } else {
    const std::string piece = pieceWord(move.piece);
    words = move.captured != 0
                ? fillSlots(Lang::getString("sayCaptureStr"),
                            {{"piece", piece}, {"captured", pieceWord(move.captured)}, {"to", move.to}})
                : fillSlots(Lang::getString("sayMoveStr"), {{"piece", piece}, {"to", move.to}});
    if (move.enPassant) words += ", " + Lang::getString("sayEnPassantStr");
    if (int promoted = kindOfLetter(move.promotion))
      words += ", " + fillSlots(Lang::getString("sayPromotionStr"), {{"piece", pieceWord(promoted)}});
  }
  switch (status) {
    case SpokenStatus::check: return words + ", " + Lang::getString("sayCheckStr");
    case SpokenStatus::mate: return words + ", " + Lang::getString("sayMateStr");
    case SpokenStatus::stalemate: return words + ", " + Lang::getString("sayStalemateStr");
    case SpokenStatus::none: break;
  }
  return words;
}

std::string endWords(const std::string& eventKey, const std::string& causeKey) {
  return joinSentences(Lang::getString(eventKey), Lang::getString(causeKey));
}

std::string lowClockWords(bool white) { return fillSlots(Lang::getString("sayLowClockStr"), {{"side", sideWord(white)}}); }

std::string squareWords(const Board& board, int col, int riga) {
  const std::string square = squareName(col, riga);
  const Pedina p = getInfo(col, riga, board[col][riga]);
  if (p.tipo == 0) return fillSlots(Lang::getString("sayEmptySquareStr"), {{"square", square}});
  return fillSlots(Lang::getString("sayPieceOnStr"),
                   {{"square", square}, {"piece", pieceWord(p.tipo)}, {"side", sideWord(p.colore)}});
}

std::string refusedWords(const std::string& reasonKey, const std::vector<std::pair<std::string, std::string>>& slots) {
  // The reason's own slots are filled first, and the finished text then goes into the why slot.
  return fillSlots(Lang::getString("sayRefusedStr"), {{"why", fillSlots(Lang::getString(reasonKey), slots)}});
}

}  // namespace core
