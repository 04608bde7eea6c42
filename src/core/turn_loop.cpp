// The per-frame turn loop, the after-render step that builds the board, and hints.
#include <algorithm>
#include <cmath>

#include "core/engine_settings.h"
#include "core/ui_game.h"
#include "engine/uci.h"
#include "settings/features.h"

namespace core {

using settings::features;

bool uiGame::isTwoDevice() const { return features::wirelessGame; }

bool uiGame::isOpponentTurn() const { return extraFeatures.isCpuPlaying && extraFeatures.cpuColor == player; }

// Each frame passes a row of gates, and one that holds ends it, so a turn step runs only when
// nothing above is pending. The order decides what wins: the rules judge a new position before an
// undo, a panel or the next move is looked at.
void uiGame::update() {
  followScreenAspect();
  hidePassingNoticeWhenDue();
  if (mustDevicesBeSynch) return;
  if (!uci || !uci->uciReady.load(std::memory_order_acquire)) {
    showEngineNotice();
    return;
  }
  // Entered on the first frame that finds the engine ready. clockTask starts here, so the clocks
  // do not count the engine's loading.
  if (!alreadyReady) {
    alreadyReady = true;
    syncEngineVariant();
    showEngineNotice();
    startTask(clockTask());
  }
  // Before the shortcuts: the board cursor takes the arrows that browsing leaves.
  browseKeys();
  keyboardShortcuts();
  refreshMoveList();
  // A piece held when the turn is no longer the holder's goes back to its square.
  if (pieceDrag.active() && !waitingForTouch()) pieceDrag.snapBack();
  if (matchFinished || changingScreen || promoteChoice) return;
  if (checksToCheck) {
    checksToCheck = false;
    manageChecks();
    manageRepetitions();
    manageInsufficientMaterial();
    if (matchFinished) return;
  }
  // Counted in half-moves, so 100 is fifty moves by each side. A match ended by the checks above
  // has already returned, so a mate on the hundredth half-move stands.
  if (fiftyCounter >= 100) {
    manageFiftyMoves();
    return;
  }
  if (waitingHint) {
    if (uci->bestMoveFound.load(std::memory_order_acquire)) showHint();
    return;
  }
  if (redoing) return;
  if (!undoRedo.empty()) {
    bool redo = undoRedo.front();
    undoRedo.pop_front();
    if (redo)
      redoButton();
    else
      undoButton();
    return;
  }
  if (boardButtonsChoice) {
    // Closing does not end the frame: the touch that shuts the panel goes on to the steps below,
    // while a frame without such a touch stops here.
    if (!touchBeganOutside(boardButtonsRect, boardOpener)) return;
    closeBoardButtons();
  }
  if (settingsView) {
    if (!touchBeganOutside(settingsObjectRect, settingsOpener)) return;
    closeSettings();
  }
  if (isAskingConfirm) return;
  if (editMode) {
    editorTouchStep();
    if (raycastManager) raycastManager->editPawns();
    return;
  }
  if (isOpponentTurn())
    opponentTurn();
  else
    playerTurn();
}

void uiGame::opponentTurn() {
  if (isTwoDevice()) {
    if (!wirelessGame) return;
    // The first frame of the peer's turn only arms the wait and drops an old receivedMove; later
    // frames poll it. Refusing a move clears waitingMove, so the next frame arms again and the
    // refused string is not read twice.
    if (!wirelessGame->waitingMove) {
      wirelessGame->waitingMove = true;
      wirelessGame->receivedMove = false;
      return;
    }
    if (!wirelessGame->receivedMove) return;
    // The peer is outside input: its move must be one of the legal moves here.
    const auto legal = rules().legalMoves();
    if (std::find(legal.begin(), legal.end(), wirelessGame->receivedString) == legal.end()) {
      wirelessGame->waitingMove = false;
      wirelessGame->refusePeerMove(wirelessGame->receivedString);
      return;
    }
    moves.emplace_back(wirelessGame->receivedString, -1, -1, false, -1, 0);
    eseguiMossa(true);
    checksToCheck = true;
    openedFinished_ = false;
    wirelessGame->waitingMove = false;
    return;
  }
  // A search stopped by an undo still owes an answer; starting another now could take that stale
  // move as the reply.
  if (stoppedSearchPending || !uci->uciReady.load(std::memory_order_acquire)) return;
  if (!uci->searchStarted.load(std::memory_order_acquire)) {
    int nodes = features::levelNodesForLevel(features::level);
    int time = 0;
    if (features::timedGame) {
      const auto& left = player == bianco ? whiteHourGlass : blackHourGlass;
      const int timing = std::clamp(features::timing, 0, 2);
      // A clock from a file or the peer may hold any count: the share is held to an int first.
      const double share = std::clamp(left.totalMilliseconds() * static_cast<double>(0.15f), -1e9, 1e9);
      // With 300000 ms left the share is 45000 ms, and a set whose second value is 3 adds 3000,
      // giving 48000. The cap of 1e9 leaves room below the int limit of 2147483647 for that
      // addition.
      time = static_cast<int>(share) + features::timingSets[static_cast<size_t>(timing)].second * 1000;
    }
    uci->search(startpos, StringFromMoveInfo(moves), nodes, time, replyDelay());
  }
  if (!uci->bestMoveFound.load(std::memory_order_acquire)) return;
  moves.emplace_back(uci->bestMoveStr(), -1, -1, false, -1, 0);
  // Cleared only after the move has been read: a bestMoveFound left set would let the same move be
  // taken again next turn, and searchStarted left set would keep the next search from starting.
  uci->bestMoveFound.store(false, std::memory_order_release);
  uci->searchStarted.store(false, std::memory_order_release);
  eseguiMossa(true);
  checksToCheck = true;
  openedFinished_ = false;
}

void uiGame::playerTurn() {
  if (browsing() || touchEndedBrowsing_) return;  // the browsed board is read-only
  if (completeMove()) commitPlayerMove();
}

void uiGame::showHint() {
  std::string best = uci->bestMoveStr();
  shownHint = best;
  for (auto& column : cell) column.fill(cellColor::bianco);
  if (auto m = parseMove(best)) {
    cell[m->cS][m->rS] = cellColor::verde;
    cell[m->cD][m->rD] = board[m->cD][m->rD] == 0 ? cellColor::verde : cellColor::rosso;
  }
  aggiorna(false);
  uci->bestMoveFound.store(false, std::memory_order_release);
  uci->searchStarted.store(false, std::memory_order_release);
  if (hintBt) hintBt->setInteractable(true);
  waitingHint = false;
}

// Repeats gates of update without acting on them, so update can tell whether a held piece may stay
// in the hand. Open panels and edit mode are not tested.
bool uiGame::waitingForTouch() const {
  return !mustDevicesBeSynch && alreadyReady && !matchFinished && !changingScreen && !promoteChoice && !redoing &&
         undoRedo.empty() && !checksToCheck && !waitingHint && !isAskingConfirm && !stoppedSearchPending &&
         !isOpponentTurn();
}

void uiGame::afterRender() {
  if (!waitingForUICreation) return;
  createUIElements(threeDim, true);
  if (!savedMovesToReplay_.empty()) replaySavedMoves();
  paintRestingCells();
  aggiorna(false);
  changeViewButton(initialView);
  // Cleared after the view is built: until then update returns before any turn step.
  mustDevicesBeSynch = false;
  waitingForUICreation = false;
}

void uiGame::hintButton() {
  if (!undoRedo.empty() || changingScreen || buttonsNotActive()) return;
  if (extraFeatures.isCpuPlaying && extraFeatures.userColor != player) return;
  // Hints and replies share one engine and its flags, so a hint starts only when no search is
  // running.
  if (waitingHint || !uci || uci->searchStarted.load(std::memory_order_acquire) || stoppedSearchPending) return;
  if (!uci->uciReady.load(std::memory_order_acquire)) return;
  uci->search(startpos, StringFromMoveInfo(moves), features::hintNodesForLevel(features::level), 0, replyDelay(),
              engine::SearchKind::hint);
  aggiorna(true);
  if (hintBt) hintBt->setInteractable(false);
  waitingHint = true;
}

bool uiGame::buttonsNotActive() const {
  auto showing = [](const ObjectRef& o) { return o && o->activeInHierarchy(); };
  // The 2D promotion card counts only in 2D mode; a missing object counts as not showing.
  return (ui2DMode && showing(promozione2D)) || showing(promozione3D) || showing(conferma) || showing(endCanvas) ||
         showing(disconnection);
}

void uiGame::cancelRequestFunc() {
  if (newGameBt) newGameBt->setActive(true);
  if (cancelRequest) cancelRequest->setActive(false);
  if (wirelessGame) wirelessGame->newGameRequest(0, false, false);
}

}  // namespace core
