// Touches into moves, and moves into board changes: selection, execution, promotion.
#include <cmath>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"

namespace core {

// Turns a press or a drag on the board into an entry at the end of moves, then plays that entry
// out on the board arrays. completeMove answers true just when it has appended a move. firstCell,
// primaSelezione and legalMoves carry the selection between calls; setFrame refreshes the legal
// list that later targets are matched against. eseguiMossa then takes the last entry, has
// executeOnBoard change the board and record what was captured, and may leave a promotion open
// until promoteButton supplies the piece.
bool uiGame::completeMove() {
  if (!raycastManager) return false;
  if (pieceDrag.active()) return dropDraggedPiece();
  auto touched = raycastManager->cellTouch(false);
  if (!touched || touched->cell.size() != 2) return false;
  const std::string& cellName = touched->cell;
  int c = cellName[0] - '0', r = cellName[1] - '0';
  if (c < 0 || c > 7 || r < 0 || r > 7) return false;
  Pedina P = getInfo(c, r, board[c][r]);
  std::string name = squareName(c, r);
  if (primaSelezione) {
    if (P.tipo == 0 || P.colore != player) return false;
    primaSelezione = false;
    firstCell = name;
    setFrame();
    startDrag(c, r, touched->touch, false);
    return false;
  }
  if (P.tipo != 0 && P.colore == player) {
    // With the king selected, touching its own castling rook castles (the Chess960 form).
    if (auto castle = castlingByTouch(name); castle && *castle == firstCell + name) {
      // Comparing with firstCell + name matters for a king already on g1: touching it again finds
      // the castling g1h1 through the king's destination, but g1h1 is not g1g1, so the touch stays
      // a press on the selected king.
      moves.emplace_back(*castle, -1, -1, false, -1, 0);
      primaSelezione = true;
      return true;
    }
    // The selected piece is let go when it is lifted again on its square, not before: it may be
    // dragged from there.
    const bool same = name == firstCell;
    if (!same) {
      firstCell = name;
      setFrame();
    }
    startDrag(c, r, touched->touch, same);
    return false;
  }
  if (auto move = moveOfSelectedTo(name)) {
    moves.emplace_back(*move, -1, -1, false, -1, 0);
    primaSelezione = true;
    return true;
  }
  return false;
}

std::optional<std::string> uiGame::moveOfSelectedTo(const std::string& target) const {
  const std::string candidate = firstCell + target;
  // Four characters are compared, so e7e8 matches e7e8q and the promotion letter is left for
  // later. Plain moves go before castling: with a Chess960 king on f1 and its rook on h1, touching
  // g1 plays the step f1g1 when that is legal.
  for (auto& legal : legalMoves)
    if (legal.compare(0, 4, candidate) == 0) return candidate;
  return castlingByTouch(target);
}

void uiGame::startDrag(int col, int riga, const platform::Touch& touch, bool letGoOnItsSquare) {
  dragLetsGo = letGoOnItsSquare;
  droppedPiece_ = {};
  if (auto* piece = pieceObject(boardIDs[col][riga])) pieceDrag.begin(*piece, touch);
}

// The dragged piece plays its move where it is dropped; anywhere else it goes back, and a drop
// on its own square keeps it selected (or lets it go when it was selected before the press).
bool uiGame::dropDraggedPiece() {
  const auto step = pieceDrag.follow();
  if (!step.released) return false;
  // A cancelled touch is given no cell, so it ends like a drop outside the board: the piece goes
  // back and the selection is kept, even when dragLetsGo is set.
  const std::string target =
      step.cancelled ? kNoCell : raycastManager->cellAt(step.position);
  const bool onBoard = target.size() == 2 && target[0] >= '0' && target[0] <= '7' && target[1] >= '0' && target[1] <= '7';
  const std::string name = onBoard ? squareName(target[0] - '0', target[1] - '0') : std::string();
  if (name.empty() || name == firstCell) {
    pieceDrag.snapBack();
    if (!name.empty() && dragLetsGo) clearSelection();
    return false;
  }
  auto move = moveOfSelectedTo(name);
  if (!move) {
    pieceDrag.snapBack();
    return false;
  }
  if (platform::GameObject* piece = pieceDrag.piece()) {
    droppedPiece_ = piece->ref();
    droppedAt_ = piece->rect().anchoredPosition();
  }
  pieceDrag.drop();
  moves.emplace_back(*move, -1, -1, false, -1, 0);
  primaSelezione = true;
  return true;
}

void uiGame::clearSelection() {
  pieceDrag.snapBack();
  if (primaSelezione) return;
  primaSelezione = true;
  refreshCheck();
}

// A legal castling of the selected king that a touch on `touched` plays: the king's own rook, or
// the king's destination on the g- or c-file when no ordinary king move goes there.
std::optional<std::string> uiGame::castlingByTouch(const std::string& touched) const {
  auto from = parseSquare(firstCell);
  if (!from) return std::nullopt;
  int king = board[from->first][from->second];
  if (king != reBianco && king != reNero) return std::nullopt;
  for (auto& legal : legalMoves) {
    if (legal.compare(0, 2, firstCell) != 0) continue;
    auto m = parseMove(legal);
    if (!m) continue;
    auto c = castlingBefore(board, *m, extraFeatures.chess960);
    if (!c) continue;
    if (legal.compare(2, 2, touched) == 0) return legal.substr(0, 4);
    if (squareName(c->kingTo, c->riga) == touched) return legal.substr(0, 4);
  }
  return std::nullopt;
}

void uiGame::setFrame() {
  legalMoves = rules().legalMoves();
  // The last move and a check stay in sight under the selection's targets.
  paintRestingCells();
  if (options().showMoves) {
    for (auto& legal : legalMoves) {
      if (legal.compare(0, 2, firstCell) != 0) continue;
      auto m = parseMove(legal);
      if (!m) continue;
      Pedina there = getInfo(m->cD, m->rD, board[m->cD][m->rD]);
      bool enemy = there.tipo != 0 && there.colore != player;
      cell[m->cD][m->rD] = enemy ? cellColor::rosso : cellColor::verde;
      if (auto c = castlingBefore(board, *m, extraFeatures.chess960)) cell[c->kingTo][c->riga] = cellColor::verde;
    }
  }
  if (auto f = parseSquare(firstCell)) cell[f->first][f->second] = cellColor::verde;
  aggiorna(false);
}

// Applies the move without asking whether it is legal, so the caller must know that it is. A
// promoting pawn is still a pawn afterwards, and hiding an ordinarily captured piece is left to
// the caller. An unreadable move changes nothing and gives the same empty answer as a move that is
// not castling.
std::optional<Castling> uiGame::executeOnBoard(MoveInfo& R) {
  auto squares = parseMove(R.move);
  if (!squares) return std::nullopt;
  auto [cS, rS, cD, rD] = *squares;
  noteSpokenMove(R.move);
  const int piece = board[cS][rS];
  const Pedina P = getInfo(cS, rS, piece);
  const int previous = fiftyCounter;
  const bool whiteMover = P.colore;
  const int m = whiteMover ? 1 : 0;
  auto castling = castlingBefore(board, *squares, extraFeatures.chess960);
  // When castling is written as king to rook, the destination holds the mover's own rook, which
  // must not count as a capture.
  const int target = castling ? 0 : board[cD][rD];

  fiftyCounter = (P.tipo == pedone || target != 0) ? 0 : fiftyCounter + 1;
  // Piece codes come in white and black pairs, so a bishop's 3 or 4 both give k = 1. An empty
  // square gives floor(-0.5) = -1 and is skipped; a bare cast would make it 0 and count a pawn.
  int k = static_cast<int>(std::floor((target - 1) * 0.5));
  if (k >= 0) {
    deadPawnsCount[m][k] += 1;
    showCapturedCount(whiteMover, k);
  }

  int ID1 = boardIDs[cS][rS];
  int ID2 = castling ? -1 : boardIDs[cD][rD];
  bool enPassant = R.enPassant;
  int cattEnPass = R.cattEnPass, ID3 = R.ID3;
  if (castling) {
    // The king ends on the g- or c-file, the rook on the f- or d-file, whichever form was written.
    const int rook = board[castling->rookFrom][rS];
    ID2 = boardIDs[castling->rookFrom][rS];
    // Both squares are emptied before either piece is set down, because they can overlap: in
    // Chess960 a king on f1 and a rook on g1 trade places. Clearing afterwards would wipe out a
    // piece just placed.
    board[cS][rS] = 0;
    board[castling->rookFrom][rS] = 0;
    boardIDs[cS][rS] = -1;
    boardIDs[castling->rookFrom][rS] = -1;
    board[castling->kingTo][rS] = piece;
    board[castling->rookTo][rS] = rook;
    boardIDs[castling->kingTo][rS] = ID1;
    boardIDs[castling->rookTo][rS] = ID2;
    if (extraFeatures.chess960) R.move = rookFormOf(*castling);
  } else {
    board[cD][rD] = piece;
    board[cS][rS] = 0;
  }
  // A pawn that went diagonally to a square without a piece took en passant. ID2 is tested because
  // board[cD][rD] already holds the pawn. The victim is on the target's file and the mover's row:
  // for e5d6 that is d5, board[3][4].
  if (!castling && P.tipo == pedone && ID2 == -1 && std::abs(cD - cS) == std::abs(rD - rS) && board[cD][rS] != 0) {
    cattEnPass = board[cD][rS];
    ID3 = boardIDs[cD][rS];
    setPieceShown(ID3, false);
    board[cD][rS] = 0;
    boardIDs[cD][rS] = -1;
    enPassant = true;
    deadPawnsCount[m][0] += 1;
    showCapturedCount(whiteMover, 0);
  }
  R.ID1 = ID1;
  R.ID2 = ID2;
  R.enPassant = enPassant;
  R.cattura = target;
  R.cattEnPass = cattEnPass;
  R.ID3 = ID3;
  R.previousFiftyCount = previous;

  player = !player;
  // Castling has already moved both IDs, and its cD may be the rook's old square, where writing
  // ID1 would misplace the king.
  if (!castling) {
    boardIDs[cD][rD] = ID1;
    boardIDs[cS][rS] = -1;
  }
  return castling;
}

// With promote false, as commitPlayerMove passes it, a pawn reaching the last row waits for the
// holder's choice. With promote true the move is expected to bring its own promotion letter, and
// it is not sent to the other device.
void uiGame::eseguiMossa(bool promote) {
  if (moves.empty()) return;
  MoveInfo& R = moves.back();
  auto squares = parseMove(R.move);
  if (!squares) {
    platform::log::error("Mossa non valida: " + R.move);
    moves.pop_back();
    return;
  }
  const Pedina P = getInfo(squares->cS, squares->rS, board[squares->cS][squares->rS]);
  const auto castling = executeOnBoard(R);
  aggiorna(true);
  const int cD = squares->cD, rD = squares->rD;
  bool promotes = !castling && P.tipo == pedone && rD == (P.colore ? 7 : 0);
  if (promotes) {
    if (!promote) {
      // The move is neither sent nor spoken yet: promoteButton does both once the piece is known,
      // so the other device gets e7e8n rather than e7e8.
      promoteChoice = true;
    } else {
      char letter = R.move.size() >= 5 ? R.move[4] : '\0';
      if (R.move.size() < 5) {
        platform::log::error("Mossa redo o dell'engine senza promozione: evento impossibile");
        letter = 'q';
        R.move = R.move.substr(0, 4) + "q";
      }
      R.promozione = true;
      promuovi(R.ID1, cD, rD, letter);
    }
  } else if (!promote && isTwoDevice() && wirelessGame) {
    wirelessGame->sendMoveString(R.move);
  }
  lastMoveTime = platform::clock::now();
  startAnimation(R.ID1, R.ID2, P, R.move, true);
  if (!promoteChoice) sayPendingMove();
}

void uiGame::promoteButton(const std::string& pw) {
  if (moves.empty() || pw.empty()) return;
  MoveInfo& R = moves.back();
  R.move = R.move.substr(0, 4) + pw;
  R.promozione = true;
  if (spokenMove) spokenMove->promotion = pw[0];
  if (auto m = parseMove(R.move)) promuovi(R.ID1, m->cD, m->rD, pw[0]);
  if (isTwoDevice() && wirelessGame) wirelessGame->sendMoveString(R.move);
  checksToCheck = true;
  if (promozione3D) promozione3D->setActive(false);
  if (ui2DMode && promozione2D) promozione2D->setActive(false);
  promoteChoice = false;
  sayPendingMove();
}

}  // namespace core
