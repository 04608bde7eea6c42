// The game screen's buttons, the confirmation dialog, the end panel, and what the screen does
// when it closes, when the application quits and when it loses focus.
#include <algorithm>

#include "core/game_store.h"
#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "screens/common/menu_habits.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;
using settings::Lang;

void uiGame::startScreenHabits() { screens::common::startHabits(*this, Txs, Bts); }

// Long enough to read the notice that a file was not written; then it leaves the board clear.
constexpr double kFileNoticeSeconds = 8;

namespace {

const char* questionKey(action a) {
  switch (a) {
    case action::quit: return "confermaQuitStr";
    case action::newGame: return "confermaNewGameStr";
    case action::endQuit: return "confermaEndQuitStr";
    case action::endNewGame: return "confermaNewGameStr";
    case action::editClose: return "confermaEditCloseStr";
    case action::resign: return "confermaResignStr";
    case action::offerDraw: return "drawOfferStr";
    case action::answerDraw: return "peerDrawOfferStr";
    default: return nullptr;
  }
}

}  // namespace

void uiGame::quitButton() {
  if (buttonsNotActive()) return;
  // Once the match has ended there is nothing to lose by leaving: no question.
  if (matchFinished) return leaveFinishedMatch();
  askConfirm(action::quit);
}

void uiGame::leaveFinishedMatch() {
  if (isTwoDevice() && wirelessGame) wirelessGame->disconnect();
  logMatch();
  showInterstitial(Annunci::adType::endQuit);
}

namespace {
bool showing(const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

void uiGame::boardButton() {
  if (buttonsNotActive()) return;
  if (boardButtonsChoice && showing(boardButtons)) return closeBoardButtons();
  boardButtonsChoice = true;
  if (boardButtons) boardButtons->setActive(true);
}

void uiGame::settingsButton() {
  if (buttonsNotActive()) return;
  if (settingsView && showing(settingsObject)) return closeSettings();
  settingsView = true;
  if (settingsObject) settingsObject->setActive(true);
}

void uiGame::closeBoardButtons() {
  if (boardButtons) boardButtons->setActive(false);
  boardButtonsChoice = false;
  if (isTwoDevice()) cancelRequestFunc();
}

void uiGame::closeSettings() {
  if (settingsObject) settingsObject->setActive(false);
  settingsView = false;
}

void uiGame::closeEngineNotice() {
  if (engineNotice) engineNotice->setActive(false);
}

void uiGame::escapeKey() {
  if (showing(disconnection)) {
    if (disconnectionOk) disconnectionOk->click();
  } else if (isAskingConfirm) {
    cancelButton();
  } else if ((ui2DMode && showing(promozione2D)) || showing(promozione3D)) {
    // The pawn has moved: a piece must be chosen.
  } else if (settingsView && showing(settingsObject)) {
    closeSettings();
  } else if (boardButtonsChoice && showing(boardButtons)) {
    closeBoardButtons();
  } else if (showing(engineNotice)) {
    closeEngineNotice();
  } else if (matchFinished && !endBoardVisible && (showing(endCanvas) || showing(advancedForm))) {
    changeEye();
  } else if (!primaSelezione || pieceDrag.active()) {
    clearSelection();
  } else {
    quitButton();
  }
}

void uiGame::newGameButton() {
  if (isTwoDevice()) {
    if (newGameBt) newGameBt->setActive(false);
    if (cancelRequest) cancelRequest->setActive(true);
    if (wirelessGame) wirelessGame->newGameRequest(1, false, true);
    return;
  }
  if (boardButtons) boardButtons->setActive(false);
  askConfirm(action::newGame);
}

void uiGame::askConfirm(action azione) {
  actionToConfirm = azione;
  if (const char* key = questionKey(azione); key && confermaStr) confermaStr->setText(Lang::getString(key));
  isAskingConfirm = true;
  if (conferma) conferma->setActive(true);
}

void uiGame::yesButton() {
  switch (actionToConfirm) {
    case action::quit:
      if (isTwoDevice()) {
        if (wirelessGame) wirelessGame->disconnect();
      } else if (!saveGameData() && !quitUnsavedTold) {
        quitUnsavedTold = true;  // the notice says so; quitting once more leaves all the same
        break;
      }
      platform::scenes::load("main");
      break;
    case action::newGame:
      isFirstMatch = false;
      stopAllTasks();
      showInterstitial(Annunci::adType::newGame);
      break;
    case action::endQuit: leaveFinishedMatch(); break;
    case action::endNewGame:
      logMatch();
      isFirstMatch = false;
      stopAllTasks();
      showInterstitial(Annunci::adType::endNewGame);
      break;
    case action::editClose: commitEditedPosition(); break;
    case action::resign:
      // The person holding the device resigns: against an opponent their own colour, else the
      // side to move.
      resignMatch(extraFeatures.isCpuPlaying ? extraFeatures.userColor : player);
      if (isTwoDevice() && wirelessGame) wirelessGame->sendResignation();
      break;
    case action::offerDraw: agreeDraw(); break;
    case action::answerDraw:
      if (wirelessGame) wirelessGame->sendDrawAnswer(true);
      agreeDraw();
      break;
    case action::nothing: break;
  }
  isAskingConfirm = false;
  if (conferma) conferma->setActive(false);
  if (!isTwoDevice() && endUndo && !agreedEnd) endUndo->setActive(true);
}

// The edited position becomes the match: its images, renumbered in file-then-rank order, drawn
// farther pieces first; no history; the rules run on the next frame.
void uiGame::commitEditedPosition() {
  isMatchAltered = true;
  board = boardEditMode;
  boardIDs = boardIDsEditMode;
  boardEditMode = {};
  boardIDsEditMode = {};
  imagesEnabled.clear();
  for (auto& img : imagesIDs)
    if (img) platform::destroy(&img->gameObject());
  std::vector<Ref<platform::Image>> renumbered;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      int old = boardIDs[col][riga];
      if (old < 0 || static_cast<size_t>(old) >= imagesIDsEditMode.size() || !imagesIDsEditMode[static_cast<size_t>(old)]) {
        boardIDs[col][riga] = -1;
        continue;
      }
      boardIDs[col][riga] = static_cast<int>(renumbered.size());
      renumbered.push_back(imagesIDsEditMode[static_cast<size_t>(old)]);
    }
  imagesIDs = std::move(renumbered);
  imagesIDsEditMode.clear();
  for (size_t id = 0; id < imagesIDs.size(); ++id) imagesIDs[id]->gameObject().setName(std::to_string(id));
  sortPiecesByDepth();
  moves.clear();
  redoMoves.clear();
  undoRedo.clear();
  newStartpos();
  startingChessboard = board;
  aggiorna(true);
  checksToCheck = true;
  // A search of the old position (the engine's move or a hint) must never land on this one.
  if (uci && uci->searchStarted.load(std::memory_order_acquire)) {
    waitingHint = false;
    if (hintBt) hintBt->setInteractable(true);
    startTask(stopEngineSearch());
  }
  switchMode(false);
}

void uiGame::cancelButton() {
  if (actionToConfirm == action::answerDraw && isAskingConfirm && wirelessGame) wirelessGame->sendDrawAnswer(false);
  if ((actionToConfirm == action::endQuit || actionToConfirm == action::endNewGame) && endCanvas)
    endCanvas->setActive(true);
  isAskingConfirm = false;
  if (conferma) conferma->setActive(false);
}

void uiGame::showInterstitial(Annunci::adType type) {
  if (annunci)
    annunci->showInterstitial(type);
  else
    continueAfterInterstitial(type);
}

void uiGame::interstitialEnd() { continueAfterInterstitial(annunci ? annunci->lastAdType() : Annunci::adType::newGame); }

void uiGame::continueAfterInterstitial(Annunci::adType type) {
  switch (type) {
    case Annunci::adType::endNewGame:
    case Annunci::adType::newGame:
      startNewGame();
      // A search of the old match still running (a move or a hint) is stopped and its answer
      // thrown away, so it never lands on the new board.
      if (uci && uci->searchStarted.load(std::memory_order_acquire)) startTask(stopEngineSearch());
      break;
    case Annunci::adType::endQuit: platform::scenes::load("main"); break;
  }
}

void uiGame::endNewGameButton() {
  if (isTwoDevice()) {
    if (endNewGame) endNewGame->setActive(false);
    if (waitTx) waitTx->setActive(true);
    if (wirelessGame) wirelessGame->newGameRequest(1, true, true);
    return;
  }
  if (endCanvas) endCanvas->setActive(false);
  askConfirm(action::endNewGame);
}

void uiGame::endQuitButton() {
  if (endCanvas) endCanvas->setActive(false);
  leaveFinishedMatch();
}

void uiGame::endUndoButton() {
  matchFinishes(false);
  matchDraw = false;
  undoButton();
  redoMoves.clear();
}

void uiGame::changeEye() {
  endBoardVisible = !endBoardVisible;
  const ObjectRef& panel = advancedUnlocked ? advancedForm : endCanvas;
  if (panel) panel->setActive(!endBoardVisible);
  if (eyeImage) eyeImage->setSprite(endBoardVisible ? eyeOn : eyeOff);
  if (eyeStr) eyeStr->setText(Lang::getString(endBoardVisible ? "eyeOnStr" : "eyeOffStr"));
}

void uiGame::greatAdvanced() { platform::scenes::load("main"); }

AllGameData uiGame::gameData() const {
  AllGameData d;
  d.player = player;
  d.threeDim = threeDim;
  d.whiteView = whiteView;
  d.inizio = inizio;
  d.changingScreen = changingScreen;
  d.promoteChoice = promoteChoice;
  d.boardButtonsChoice = boardButtonsChoice;
  d.settingsView = settingsView;
  d.editMode = editMode;
  d.checksToCheck = checksToCheck;
  d.matchFinished = matchFinished;
  d.matchDraw = matchDraw;
  d.isMatchAltered = isMatchAltered;
  d.fiftyCounter = fiftyCounter;
  d.startingChessboard = startingChessboard;
  d.playerMoves = playerMoves;
  d.startOfTurn = startOfTurn;
  d.whiteHourGlass = whiteHourGlass;
  d.blackHourGlass = blackHourGlass;
  d.initialDuration = (lastMoveTime - inizio) + initialDuration;
  d.startpos = startpos;
  d.moves = moves;
  d.redoMoves = redoMoves;
  d.deadPawnsCount = deadPawnsCount;
  d.board = board;
  d.cellCheck = cellCheck;
  d.extraFeatures = extraFeatures;
  d.level = features::level;
  return d;
}

bool uiGame::saveGameData() {
  gameStore().saveGameData(gameData(), features::isCpuPlaying ? features::gameDataKey1 : features::gameDataKey2);
  if (!gameStore().lastWriteFailed()) return true;
  showFileNotice("saveNotWrittenStr");
  return false;
}

void uiGame::logMatch() {
  if (!matchToLog) return;
  matchToLog = false;
  // A match taken back from its end and ended again is still one match: one row.
  if (matchLogged_) return;
  matchLogged_ = true;
  FinishedMatch m;
  m.isMatchAltered = isMatchAltered;
  m.player = losingSide();
  m.matchDraw = matchDraw;
  m.matchEndType = matchEndType;
  m.extraFeatures = extraFeatures;
  m.inizio = inizio;
  m.lastMoveTime = lastMoveTime;
  m.initialDuration = initialDuration;
  m.level = features::level;
  m.wirelessGame = features::wirelessGame;
  if (archivedMatch_ == matchNumber_) m.pgnFile = archivedFile_;
  if (isMatchAltered) {
    if (gameServices().logAlteredFinish) gameServices().logAlteredFinish();
  } else if (gameServices().logMatch) {
    const int result = matchDraw ? 0 : (losingSide() != extraFeatures.userColor ? 1 : -1);
    gameServices().logMatch(result, matchEndType, extraFeatures);
  }
  gameStore().logMatch(m);
  if (gameStore().lastWriteFailed()) showFileNotice("historyNotWrittenStr");
}

void uiGame::showFileNotice(const std::string& key) {
  fileNoticeKey = key;
  showNoticeText(Lang::getString(key), true, kFileNoticeSeconds);
}

void uiGame::onDestroy() {
  if (isTwoDevice() && wirelessGame) wirelessGame->disconnect();
  platform::screen::setNeverSleep(false);
}

// Closing the window, Ctrl+Q and SIGTERM are how people leave on the desktop: a match in
// progress is kept as the quit dialog keeps it (a finished one was logged when it ended).
void uiGame::onQuit() {
  if (isTwoDevice()) {
    if (wirelessGame) wirelessGame->disconnect();
    return;
  }
  if (!mustDevicesBeSynch && !matchFinished) saveGameData();
  logMatch();
}

void uiGame::onFocus(bool focused) {
  if (!focused && matchFinished) logMatch();
}

}  // namespace core
