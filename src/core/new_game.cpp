// Setting up a match: the start-up routine, new and resumed matches, start positions, FEN.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/engine_settings.h"
#include "core/game_store.h"
#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;
using settings::Lang;

namespace {
// A count a resumed match may bring: far beyond any match, far below the int limit.
constexpr int kMostCounted = 1 << 30;
}  // namespace

void uiGame::start() {
  platform::screen::setNeverSleep(true);
  followScreenAspect();
  startScreenHabits();
  if (complimentsStr) complimentsStr->setText(Lang::getString("compliments1Str") + "\n" + Lang::getString("compliments2Str"));
  if (globalTime) globalTime->setText(ui2DMode ? Lang::getString("loadingStr") : "---");
  if (gameServices().makeAnnunci && !annunci) annunci = gameServices().makeAnnunci(gameObject());
  if (annunci) annunci->attach([this] { interstitialEnd(); }, bannerLoadedHandler);
  if (!raycastManager && canvas) raycastManager = makeBoardTouches();
  if (!uci) uci = makeUci ? makeUci() : engine::Uci::create();
  if (!features::load) uci->init(false, engineOptions());
  if (gameServices().scheduleReminder) gameServices().scheduleReminder();
  if (features::wirelessGame) {
    wirelessGame = gameServices().makeWirelessGame ? gameServices().makeWirelessGame() : nullptr;
    if (!wirelessGame) {
      platform::log::error("Two-device play is not available in this build; the match is played on this device");
      features::wirelessGame = false;
    }
  }
  if (wirelessGame && gameServices().setupWirelessGame)
    gameServices().setupWirelessGame(*this);
  else
    setUpLocalMatch();
}

void uiGame::setUpLocalMatch() {
  extraFeatures = ExtraFeatures{};
  extraFeatures.isCpuPlaying = features::isCpuPlaying;
  extraFeatures.userColor = features::userColor;
  extraFeatures.cpuColor = features::cpuColor;
  extraFeatures.whiteFirst = features::whiteFirst;
  extraFeatures.chess960 = features::chess960;
  extraFeatures.timedGame = features::timedGame;
  extraFeatures.timing = std::clamp(features::timing, 0, 2);
  // A record handed over by another screen (a history row, the command line) is this match.
  std::string badToken;
  if (auto text = takeRecordToOpen()) pendingImport_ = importedMatch(*text, badToken);
  startNewGame();
  if (!badToken.empty()) refusedRecordNotice(badToken);
}

void uiGame::startNewGame() {
  // An editor still open (a clock ran out while editing) is closed with its edits dropped, so
  // none of its images stays on the new board.
  if (editMode) cancelEdit();
  browseLive();  // the browsed position was the old match's
  resetOffers();
  mustDevicesBeSynch = true;
  ++matchNumber_;
  matchLogged_ = false;
  if (annunci) annunci->loadAds(ui2DMode, 0);
  if (gameServices().logStart) gameServices().logStart(extraFeatures);
  std::optional<AllGameData> record;
  const bool imported = pendingImport_.has_value();
  openedFinished_ = imported;
  if (imported) {
    record = std::move(pendingImport_);
    pendingImport_.reset();
  } else if (features::load && !features::wirelessGame) {
    bool cpu = features::isCpuPlaying;
    record = gameStore().loadGameData(cpu ? features::gameDataKey1 : features::gameDataKey2);
  }
  if (record) {
    resumeMatch(*record, !imported);
  } else {
    if (features::load) {
      // The start-up routine left the engine for the resume; start it as for a new match.
      features::load = false;
      if (uci) uci->init(false, engineOptions());
    }
    setUpNewMatch();
  }
  if (bottomAction) bottomAction->setActive(!matchFinished);
  if (eyeEnd) eyeEnd->setActive(matchFinished);
}

void uiGame::resumeMatch(const AllGameData& d, bool startEngine) {
  savedMovesToReplay_.clear();
  player = d.player;
  threeDim = d.threeDim;
  initialView = d.whiteView ? 1 : 0;
  inizio = d.inizio;
  changingScreen = d.changingScreen;
  promoteChoice = d.promoteChoice;
  boardButtonsChoice = d.boardButtonsChoice;
  settingsView = d.settingsView;
  // An editor open when the match was saved was never confirmed: the match resumes as it was,
  // with the editor closed (it has no working copies to show).
  editMode = false;
  checksToCheck = d.checksToCheck;
  matchFinished = d.matchFinished;
  matchDraw = d.matchDraw;
  isMatchAltered = d.isMatchAltered;
  fiftyCounter = std::clamp(d.fiftyCounter, 0, 100);  // 100 or more ends the match at once either way
  // Counts read from a file are held far below the int limit, so no step of play overflows.
  for (size_t i = 0; i < 2; ++i) playerMoves[i] = std::clamp(d.playerMoves[i], 0, kMostCounted);
  startOfTurn = d.startOfTurn;
  whiteHourGlass = d.whiteHourGlass;
  blackHourGlass = d.blackHourGlass;
  initialDuration = std::max(d.initialDuration, platform::TimeSpan::zero());
  for (size_t side = 0; side < 2; ++side)
    for (size_t kind = 0; kind < 5; ++kind) deadPawnsCount[side][kind] = std::clamp(d.deadPawnsCount[side][kind], 0, kMostCounted);
  board = d.board;
  cellCheck = d.cellCheck;
  extraFeatures = d.extraFeatures;
  extraFeatures.timing = std::clamp(extraFeatures.timing, 0, 2);
  isAskingConfirm = false;
  startingChessboard = d.board;
  moves.clear();
  redoMoves.clear();
  features::level = d.level;
  // A saved animation or promotion cannot be under way any more: the resumed board is settled.
  changingScreen = false;
  promoteChoice = false;
  // The rules look at the resumed position on its first playable frame: a side with no legal
  // move there is mated or stalemated at once, not left waiting for a move it cannot make.
  if (!matchFinished) checksToCheck = true;
  if (!resumeHistory(d)) newStartpos();
  showClocksOrCounters();
  alreadyReady = false;
  primaSelezione = true;
  for (auto& img : imagesIDs)
    if (img) platform::destroy(&img->gameObject());
  for (auto& column : caselle)
    for (auto& c : column)
      if (c) platform::destroy(c);
  int occupied = 0;
  for (auto& column : board)
    for (int code : column) occupied += code > 0;
  imagesIDs.assign(static_cast<size_t>(occupied), {});
  caselle = {};
  for (auto& column : boardIDs) column.fill(-1);
  for (auto& column : cell) column.fill(cellColor::bianco);
  undoRedo.clear();
  for (int i = 0; i < 5; ++i) {
    if (deadPawnsWhite[i]) deadPawnsWhite[i]->setText(std::to_string(deadPawnsCount[0][i]));
    if (deadPawnsBlack[i]) deadPawnsBlack[i]->setText(std::to_string(deadPawnsCount[1][i]));
  }
  waitingForUICreation = true;
  refreshColor(true, true);
  if (counterWhite) counterWhite->setText(std::to_string(playerMoves[1]));
  if (counterBlack) counterBlack->setText(std::to_string(playerMoves[0]));
  // An imported match keeps the running engine; the variant follows on the first playable frame.
  if (uci && startEngine) uci->init(false, engineOptions());
  features::load = false;
}

// The saved start and moves come back when the rules accept them and they lead to the saved
// board; the board then shows the start until the view is built and the moves are played onto it.
bool uiGame::resumeHistory(const AllGameData& d) {
  std::string error;
  auto record = PositionRecord::fromFen(d.startpos, d.extraFeatures.chess960, &error);
  if (!record) error = "start refused: " + error;
  for (size_t i = 0; record && i < d.moves.size(); ++i)
    if (!record->play(d.moves[i].move)) {
      error = "move " + std::to_string(i + 1) + " (" + d.moves[i].move + ") is not legal";
      record.reset();
    }
  if (record && (boardOf(record->current()) != d.board || (record->current().sideToMove() == chess::white) != d.player)) {
    error = "the moves do not lead to the saved board";
    record.reset();
  }
  if (!record) {
    platform::log::error("Partita salvata senza la sua storia (" + error + "): riprende dalla sua scacchiera");
    if (!d.moves.empty()) showNotice("historyLostStr");
    return false;
  }
  // The redo list replays from its end: it is kept as far back as its moves stay legal.
  PositionRecord ahead = *record;
  size_t firstKept = d.redoMoves.size();
  while (firstKept > 0 && ahead.play(d.redoMoves[firstKept - 1].move)) --firstKept;
  redoMoves.assign(d.redoMoves.begin() + static_cast<std::ptrdiff_t>(firstKept), d.redoMoves.end());
  startpos = record->start().fen();  // as the rules read it: Shredder letters in Chess960
  startingChessboard = board = boardOf(record->start());
  player = record->start().sideToMove() == chess::white;
  savedMovesToReplay_ = d.moves;
  // What the replay must leave: the counters as the resume took them from the file.
  savedCounters_.fiftyCounter = fiftyCounter;
  savedCounters_.deadPawnsCount = deadPawnsCount;
  savedCounters_.playerMoves = playerMoves;
  savedCounters_.cellCheck = cellCheck;
  savedCounters_.player = d.player;
  return true;
}

void uiGame::replaySavedMoves() {
  std::vector<MoveInfo> saved;
  saved.swap(savedMovesToReplay_);
  for (const MoveInfo& s : saved) {
    moves.emplace_back(s.move, -1, -1, false, -1, 0);
    MoveInfo& R = moves.back();
    auto castling = executeOnBoard(R);
    if (!castling && R.ID2 >= 0) setPieceShown(R.ID2, false);
    if (auto m = parseMove(R.move); m && R.move.size() >= 5 && !castling &&
                                    getInfo(m->cD, m->rD, board[m->cD][m->rD]).tipo == pedone) {
      R.promozione = true;
      promuovi(R.ID1, m->cD, m->rD, R.move[4]);
    }
  }
  // The counters are the saved ones (an edited start began with counters of its own).
  fiftyCounter = savedCounters_.fiftyCounter;
  deadPawnsCount = savedCounters_.deadPawnsCount;
  playerMoves = savedCounters_.playerMoves;
  cellCheck = savedCounters_.cellCheck;
  player = savedCounters_.player;
  for (int i = 0; i < 5; ++i) {
    if (deadPawnsWhite[i]) deadPawnsWhite[i]->setText(std::to_string(deadPawnsCount[0][i]));
    if (deadPawnsBlack[i]) deadPawnsBlack[i]->setText(std::to_string(deadPawnsCount[1][i]));
  }
  placePiecesOnTheirSquares();
}

void uiGame::setUpNewMatch() {
  savedMovesToReplay_.clear();
  showClocksOrCounters();
  if (isTwoDevice() && endUndo) endUndo->setActive(false);
  matchFinished = matchDraw = isMatchAltered = isAskingConfirm = boardButtonsChoice = settingsView = false;
  editMode = checksToCheck = waitingHint = changingScreen = redoing = promoteChoice = alreadyReady = false;
  stoppedSearchPending = false;
  matchEndType.clear();
  primaSelezione = true;
  fiftyCounter = 0;
  player = extraFeatures.whiteFirst;
  initialDuration = platform::TimeSpan::zero();
  const int initial = features::timingSets[static_cast<size_t>(extraFeatures.timing)].first;
  whiteHourGlass = blackHourGlass = platform::TimeSpan::fromSeconds(initial);
  moves.clear();
  redoMoves.clear();
  undoRedo.clear();
  for (auto& img : imagesIDs)
    if (img) platform::destroy(&img->gameObject());
  for (auto& column : caselle)
    for (auto& c : column)
      if (c) platform::destroy(c);
  imagesIDs.assign(32, {});
  caselle = {};
  board = {};
  for (auto& column : boardIDs) column.fill(-1);
  for (auto& column : cell) column.fill(cellColor::bianco);
  deadPawnsCount = {};
  playerMoves = {};
  cellCheck.reset();
  resetCapturedDisplay();
  if (isTwoDevice() && extraFeatures.chess960 && gameServices().agreeBackRank) {
    mustDevicesBeSynch = true;  // the turn loop waits for the agreed rank
    gameServices().agreeBackRank(*this);
    return;
  }
  if (extraFeatures.chess960)
    placeChess960Position();
  else
    placeStandardPosition();
  fine();
}

void uiGame::showClocksOrCounters() {
  const bool timed = extraFeatures.timedGame;
  for (auto* l : {&timerWhite, &timerBlack, &timeWhite, &timeBlack})
    if (*l) (*l)->gameObject().setActive(timed);
  for (auto* l : {&counterWhite, &counterBlack})
    if (*l) (*l)->gameObject().setActive(!timed);
}

void uiGame::resetCapturedDisplay() {
  for (int i = 0; i < 5; ++i) {
    if (deadPawnsWhite[i]) deadPawnsWhite[i]->setText("0");
    if (deadPawnsBlack[i]) deadPawnsBlack[i]->setText("0");
  }
}

// The count belongs to the capturing side but the label to the side that lost the piece, so
// White's capture updates a label of Black's.
void uiGame::showCapturedCount(bool whiteMover, int kind) {
  auto& label = whiteMover ? deadPawnsBlack[static_cast<size_t>(kind)] : deadPawnsWhite[static_cast<size_t>(kind)];
  if (label) label->setText(std::to_string(deadPawnsCount[whiteMover ? 1 : 0][static_cast<size_t>(kind)]));
}

namespace {
constexpr int kStandardRank[8] = {torreBianco, cavalloBianco, alfiereBianco, reginaBianco,
                                  reBianco,    alfiereBianco, cavalloBianco, torreBianco};
}  // namespace

void uiGame::placeStandardPosition() {
  for (int col = 0; col < 8; ++col) {
    board[col][0] = kStandardRank[col];
    board[col][1] = pedoneBianco;
    board[col][6] = pedoneNero;
    board[col][7] = kStandardRank[col] + 1;
  }
}

void uiGame::placeChess960Position() { placeBackRank(drawChess960BackRank()); }

std::string uiGame::drawChess960BackRank() {
  return chess960BackRank([this](int max) { return rand(max); });
}

std::string chess960BackRank(const std::function<int(int)>& rand) {
  std::string slots(8, ' ');
  auto intoEmpty = [&](int k, char letter) {
    for (auto& s : slots)
      if (s == ' ' && k-- == 0) {
        s = letter;
        return;
      }
  };
  slots[static_cast<size_t>(2 * rand(4))] = 'B';
  slots[static_cast<size_t>(2 * rand(4) + 1)] = 'B';
  intoEmpty(rand(6), 'Q');
  intoEmpty(rand(5), 'N');
  intoEmpty(rand(4), 'N');
  const char rest[3] = {'R', 'K', 'R'};
  int next = 0;
  for (auto& s : slots)
    if (s == ' ') s = rest[next++];
  return slots;
}

void uiGame::placeBackRank(const std::string& letters) {
  const std::string kinds = "BNRQK";
  for (int col = 0; col < 8; ++col) {
    int code = 2 * static_cast<int>(kinds.find(letters[static_cast<size_t>(col)])) + 3;
    board[col][0] = code;
    board[col][1] = pedoneBianco;
    board[col][6] = pedoneNero;
    board[col][7] = code + 1;
  }
}

int uiGame::rand(int max) {
  double u = platform::random::value() * max;
  int n = static_cast<int>(std::nearbyint(u));  // the default rounding: halves to even
  // Rounding can reach max, which folds to 0: with max 4, 3.6 becomes 4 and then 0. Only half a
  // step rounds to 0 at the low end, so this evens out its share.
  return n == max ? 0 : n;
}

void uiGame::fine() {
  startingChessboard = board;
  adoptStart(startFenOf(board, extraFeatures.whiteFirst, extraFeatures.chess960, 0, 1));
  initialView = (isFirstMatch ? extraFeatures.userColor : whiteView) ? 1 : 0;
  waitingForUICreation = true;
  refreshColor(true, true);
  syncEngineVariant();
}

// The board as it stands, its history unknown: the rights its kings and rooks allow, the
// match's half-move counter and move number.
void uiGame::newStartpos() {
  adoptStart(startFenOf(board, player == bianco, extraFeatures.chess960, fiftyCounter, playerMoves[0] + 1));
}

void uiGame::adoptStart(const std::string& fen) {
  std::string error;
  if (PositionRecord::fromFen(fen, extraFeatures.chess960, &error)) {
    startpos = fen;
    return;
  }
  platform::log::error("Posizione rifiutata (" + error + "): " + fen + "; la partita prosegue dalla sua scacchiera");
  startpos = startFenOf(board, player == bianco, extraFeatures.chess960, fiftyCounter, playerMoves[0] + 1);
  showNotice("positionRefusedStr");
}

std::string fenOf(const Board& board, bool player) { return startFenOf(board, player == bianco, false, 0, 1); }

// The engine plays the variant of the match on the board, set whenever a match is set up or
// resumed (its start sequence only knows the menu's setting).
void uiGame::syncEngineVariant() {
  // The option is sent once per match and only when the engine is ready. A call that comes too
  // early leaves syncedVariantMatch_ unchanged, so a later call for the same match can still send
  // it.
  if (!uci || !uci->uciReady.load(std::memory_order_acquire) || syncedVariantMatch_ == matchNumber_) return;
  syncedVariantMatch_ = matchNumber_;
  uci->setOption("UCI_Chess960", extraFeatures.chess960 ? "true" : "false");
}

}  // namespace core
