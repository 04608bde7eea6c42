// One way in for the holder's moves that name their squares (the board cursor, typed moves): the
// same legality as a touch, the same execution, and a spoken reason when a move is refused.
#include "core/ui_game.h"
#include "engine/uci.h"

namespace core {

void uiGame::commitPlayerMove() {
  eseguiMossa(false);
  redoMoves.clear();
  checksToCheck = true;
  openedFinished_ = false;
}

std::string uiGame::refusalOf(const std::string& move) const {
  using Slots = std::vector<std::pair<std::string, std::string>>;
  if (!waitingForTouch()) return refusedWords(isOpponentTurn() ? "refuseTurnStr" : "refuseBusyStr", {});
  auto m = parseMove(move);
  if (!m) return refusedWords("refuseUnknownStr", Slots{{"text", move}});
  const Pedina mover = getInfo(m->cS, m->rS, board[m->cS][m->rS]);
  if (mover.tipo == 0 || mover.colore != player)
    return refusedWords("refuseNoPieceStr", Slots{{"square", squareName(m->cS, m->rS)}});
  // A move the piece could make on an open board that leaves its own king attacked.
  Board after = board;
  after[m->cD][m->rD] = after[m->cS][m->rS];
  after[m->cS][m->rS] = 0;
  Pedina king;
  if (detectCheck(king, player, after)) return refusedWords("refuseCheckStr", {});
  return refusedWords("refuseCannotStr", Slots{{"piece", pieceWord(mover.tipo)}, {"to", squareName(m->cD, m->rD)}});
}

bool uiGame::moveIntent(const std::string& move) {
  std::string legal;
  if (waitingForTouch() && move.size() >= 4) {
    // The legal list of this position, as a touch on the piece would ask for it.
    legalMoves = uci ? uci->legalMoves(startpos, StringFromMoveInfo(moves)) : std::vector<std::string>{};
    for (const auto& candidate : legalMoves)
      if (candidate.compare(0, 4, move, 0, 4) == 0) legal = candidate.substr(0, 4);
  }
  if (legal.empty()) {
    const std::string why = refusalOf(move);
    refusedNotice = why;
    say(why);
    return false;
  }
  refusedNotice.clear();
  clearSelection();
  moves.emplace_back(legal, -1, -1, false, -1, 0);
  primaSelezione = true;
  commitPlayerMove();
  if (promoteChoice && move.size() >= 5) promoteButton(move.substr(4, 1));
  return true;
}

}  // namespace core
