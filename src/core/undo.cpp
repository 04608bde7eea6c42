// Taking moves back and replaying them, as per-frame tasks that wait for each animation.
#include <cmath>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"

namespace core {

namespace {
constexpr size_t kMaxQueuedRequests = 4;
}

// While moves are being taken back or replayed, a press waits in a short queue for the turn loop.
bool uiGame::queuedWhileStepping(bool redo) {
  if (!redoing) return false;
  if (undoRedo.size() < kMaxQueuedRequests) undoRedo.push_back(redo);
  return true;
}

void uiGame::undoButton() {
  browseLive();  // a take-back acts on the live position, in sight
  // A pawn waiting for its promotion piece is not taken back from under the panel.
  if (waitingHint || promoteChoice || buttonsNotActive()) return;
  if (queuedWhileStepping(false)) return;
  if (!extraFeatures.isCpuPlaying) {
    startTask(stepMoves(1, false));
  } else if (extraFeatures.cpuColor != player) {
    startTask(stepMoves(2, false));
  } else {
    if (moves.empty()) return;
    startTask(stepMoves(1, false));
    startTask(stopEngineSearch());
  }
}

void uiGame::redoButton() {
  browseLive();  // a take-back acts on the live position, in sight
  if (waitingHint || promoteChoice || buttonsNotActive()) return;
  if (queuedWhileStepping(true)) return;
  if (extraFeatures.isCpuPlaying && extraFeatures.cpuColor == player) {
    platform::log::error("Richiesta di redo durante gioco del processore: evento impossibile");
    return;
  }
  startTask(stepMoves(extraFeatures.isCpuPlaying ? 2 : 1, true));
}

platform::Task uiGame::stepMoves(int n, bool forward) {
  redoing = true;
  if ((forward ? redoMoves : moves).size() < static_cast<size_t>(n)) {
    redoing = false;
    co_return;
  }
  for (int done = 0; done < n;) {
    if (changingScreen) {
      co_await platform::nextFrame();
      continue;
    }
    if (forward) {
      moves.push_back(redoMoves.back());
      redoMoves.pop_back();
      eseguiMossa(true);
    } else {
      player = !player;
      eseguiMossaReverse();
      redoMoves.push_back(moves.back());
      moves.pop_back();
    }
    ++done;
  }
  checksToCheck = true;
  redoing = false;
}

// Stops a running search and throws its answer away; until the answer is in, the turn loop
// treats the engine as busy.
platform::Task uiGame::stopEngineSearch() {
  if (!uci) co_return;
  uci->uciCommand("stop");
  if (!uci->searchStarted.load(std::memory_order_acquire)) co_return;
  stoppedSearchPending = true;
  while (!uci->bestMoveFound.load(std::memory_order_acquire)) co_await platform::nextFrame();
  uci->bestMoveFound.store(false, std::memory_order_release);
  uci->searchStarted.store(false, std::memory_order_release);
  stoppedSearchPending = false;
}

void uiGame::eseguiMossaReverse() {
  if (moves.empty()) return;
  const MoveInfo& R = moves.back();
  auto squares = parseMove(R.move);
  if (!squares) return;
  auto [cS, rS, cD, rD] = *squares;
  const bool whiteMover = player == bianco;
  const int m = whiteMover ? 1 : 0;
  fiftyCounter = R.previousFiftyCount;
  // A castling is the only move that keeps a piece id in ID2 without capturing anything.
  const bool castled = R.ID2 >= 0 && R.cattura == 0 && !R.enPassant;
  if (castled) {
    Castling c = castlingOfRecord(*squares, extraFeatures.chess960);
    const int king = board[c.kingTo][rS];
    const int rook = board[c.rookTo][rS];
    board[c.kingTo][rS] = 0;
    board[c.rookTo][rS] = 0;
    boardIDs[c.kingTo][rS] = -1;
    boardIDs[c.rookTo][rS] = -1;
    board[c.kingFrom][rS] = king;
    board[c.rookFrom][rS] = rook;
    boardIDs[c.kingFrom][rS] = R.ID1;
    boardIDs[c.rookFrom][rS] = R.ID2;
    aggiorna(true);
    startAnimation(R.ID1, R.ID2, getInfo(c.kingTo, rS, king), R.move, false);
    return;
  }
  boardIDs[cD][rD] = R.ID2;
  boardIDs[cS][rS] = R.ID1;
  const int piece = board[cD][rD];
  const Pedina P = getInfo(cD, rD, piece);
  int k = static_cast<int>(std::floor((R.cattura - 1) * 0.5));
  if (k >= 0) {
    deadPawnsCount[m][k] -= 1;
    showCapturedCount(whiteMover, k);
  }
  board[cD][rD] = R.cattura;
  board[cS][rS] = piece;
  aggiorna(true);
  if (R.promozione) {
    board[cS][rS] = whiteMover ? pedoneBianco : pedoneNero;
    replacePiece(R.ID1, board[cS][rS]);
  }
  if (R.enPassant) {
    board[cD][rS] = R.cattEnPass;
    boardIDs[cD][rS] = R.ID3;
    setPieceShown(R.ID3, true);
    deadPawnsCount[m][0] -= 1;
    showCapturedCount(whiteMover, 0);
  }
  startAnimation(R.ID1, R.ID2, P, R.move, false);
}

}  // namespace core
