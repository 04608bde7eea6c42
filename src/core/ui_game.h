// uiGame: the controller of the game screen "scena". It owns the whole match: the board model and
// move lists, the engine bridge, the clocks, the 2D board view and the screen's controls. Its
// member functions are split by concern: src/core (board model, new game, moves, turn loop,
// rules, undo, clocks) and src/screens/game (2D board, animation, controls, and the position
// editor in its editor/ folder). The 3D screen derives from it and replaces the operations
// marked "slot".
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/board_touches.h"
#include "core/castling.h"
#include "core/game_records.h"
#include "core/game_services.h"
#include "core/piece_drag.h"
#include "core/match_pgn.h"
#include "core/move_list_content.h"
#include "core/position_record.h"
#include "core/san.h"
#include "core/spoken_words.h"
#include "platform/date_time.h"
#include "platform/focus_ring.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/layout.h"
#include "platform/widgets.h"

namespace engine {
class Uci;
}
namespace settings {
class GameOptions;
}

namespace core {

// The in-game highlight options, as the options panel holds them.
struct GameOptionsFlags {
  bool showMoves = true;
  bool showCheck = true;
  bool showMovements = true;
};

// How long a passing notice stays on the card.
inline constexpr double kPassingNoticeSeconds = 4;

class uiGame : public platform::Component {
 public:
  using Pedina = core::Pedina;
  using MoveInfo = core::MoveInfo;
  using ExtraFeatures = core::ExtraFeatures;
  using AllGameData = core::AllGameData;
  using cellColor = core::cellColor;
  using action = core::action;
  template <class T>
  using Ref = platform::Ref<T>;
  using ObjectRef = platform::Ref<platform::GameObject>;

  uiGame();
  ~uiGame() override;

  // ---- lifecycle (slots 1, 2, 4) and host steps
  void awake() override;             // slot 1: wake-up step
  void start() override;             // slot 2: start-up routine
  void update() override;            // slot 4: per-frame routine (the turn loop)
  void afterRender() override;
  void onDestroy() override;
  void onQuit() override;
  void onFocus(bool focused) override;
  void dump(platform::DumpLines& out) const override;
  std::optional<std::string> dumpText(const std::string& name) const override;

  // ---- new game
  virtual void startNewGame();       // slot 3
  int rand(int max);
  void newStartpos();
  void fine();
  // Draws a Chess960 back rank (letters from "BNRQK", files a to h), and places one with its
  // pawns and black's mirror image.
  std::string drawChess960BackRank();
  void placeBackRank(const std::string& letters);

  // ---- moves
  bool completeMove();
  // Lets go of the selected piece (a right click, Escape, a key that changes the board).
  void clearSelection();
  // Desktop shortcuts of the screen's buttons, read each frame.
  void keyboardShortcuts();
  void setFrame();
  void eseguiMossa(bool promote);
  virtual void promuovi(int ID1, int c2, int r2, char pw);  // slot 5
  virtual void replacePiece(int ID, int content);          // slot 6
  void promoteButton(const std::string& pw);

  // ---- turn loop
  void hintButton();
  bool buttonsNotActive() const;
  void cancelRequestFunc();

  // ---- rules
  void manageChecks();
  void manageRepetitions();
  void manageInsufficientMaterial();
  void manageFiftyMoves();
  // The match under the engine library's rules: startpos and the moves since, kept in step.
  const PositionRecord& rules() const;
  // ---- the record: the moves in SAN, the match as PGN, and saving it into games/
  std::vector<std::string> sanMoves(const PieceLetters& letters) const;
  MatchFacts matchFacts() const;
  std::string pgnText() const;
  // Writes the PGN into games/ under the data folder and shows a notice naming the file; the
  // file, or an empty path when nothing could be written.
  std::filesystem::path savePgn();
  // Writes the PGN into games/ as `name`, or under a new dated name when it is empty: the file,
  // or nothing when it could not be written (logged).
  std::optional<std::filesystem::path> writePgnFile(const std::string& name);
  // A finished match into games/, its file kept for the history row.
  void archiveMatch();
  // The board panel's "Save PGN" (and Ctrl+S): saves and closes the panel.
  void savePgnButton();
  // Ctrl+C puts the match's PGN on the clipboard, Ctrl+Shift+C the current position's FEN.
  void copyRecord(bool pgn);
  // Ctrl+V: a FEN or PGN on the clipboard becomes a new two-people match (a PGN's moves replayed,
  // play going on from its end); a bad one gets a notice naming its first bad token, nothing else.
  void pasteRecord();
  // What Ctrl+V does with the clipboard, for any FEN or PGN text.
  void importRecord(const std::string& text);
  // A FEN or PGN file (dropped on the window): a regular file of bounded size, else a notice.
  void openRecordFile(const std::filesystem::path& path);
  void openDroppedFiles();
  void refusedRecordNotice(std::string badToken);
  // The match a FEN or PGN text describes, or nothing with the first bad token.
  std::optional<AllGameData> importedMatch(const std::string& text, std::string& badToken) const;
  std::optional<AllGameData> pendingImport_;
  void matchFinishes(bool setGraphicEnd);

  // ---- the move list and browsing earlier positions (read-only: the match and its clocks go on)
  bool browsing() const;
  // The ply of the position on the board: the browsed one, else the match's own.
  size_t shownPly() const;
  // Shows the position after `ply` moves (0: the start); the newest ply is the live position.
  void browseTo(size_t ply);
  void browseStep(int delta);
  void browseLive();
  // Left/Right/Home/End, and a touch on the board going back to the live position.
  void browseKeys();
  // Whether Left and Right browse (else they move the board cursor).
  bool arrowsBrowse() const;
  // Hands the list its content when it changed.
  void refreshMoveList();
  // The screen's move list shows this (none without a list).
  std::function<void(const MoveListContent&)> showMoveList;
  ObjectRef browseLayer;  // the browsed position's pieces (2D)
  bool detectCheck(Pedina& REpl, bool player_, const Board& board_) const;
  void refreshCheck();
  // Every cell cleared but the last move's two squares (and the king in check, for the resting one).
  void paintLastMove();
  void paintRestingCells();

  // ---- undo and redo
  void undoButton();
  void redoButton();
  void eseguiMossaReverse();

  // ---- clocks
  void refreshColor(bool forward, bool resetCounter);
  void timeOutEnd(bool side);
  std::string formatta(platform::TimeSpan total) const;

  // ---- moves that name their squares (move_intent.cpp): "e2e4", "e7e8q", a castling as the
  // king's move. Played when legal for the holder now; otherwise refused with a spoken reason,
  // kept in `refusedNotice`.
  bool moveIntent(const std::string& move);
  std::string refusalOf(const std::string& move) const;
  // Executes the holder's move just appended to `moves` (touch, drag, cursor, typed).
  void commitPlayerMove();
  std::string refusedNotice;

  // ---- the board cursor and the reading keys (board_cursor.cpp)
  void boardCursorKeys();
  // Moves the cursor by screen directions (right, up); the first key shows it on the holder's king's pawn.
  void moveCursor(int right, int up);
  void showBoardCursor();
  // Enter or Space on the cursor's square: selects, lets go, or plays, as a tap there.
  void cursorActivate();
  void promotionCursorKeys();
  void sayPosition(bool side);
  void sayLastMove();
  void sayClocks();
  std::optional<std::pair<int, int>> boardCursor;  // [col, riga]; none until a key moves it
  platform::FocusRing cursorRing;
  int promotionCursor = 0;  // index in "qrbn" on the promotion card

  // ---- the move box (move_box.cpp): a letter or digit typed on the holder's turn opens it; it
  // takes SAN in the game's language or coordinates and offers the legal moves that match.
  // True when the box took this frame's keys.
  bool moveBoxKeys();
  void openMoveBox();
  void closeMoveBox();
  void typeIntoMoveBox(const std::string& text);
  void refreshMoveBox();
  // Enter: plays the one move the text names through moveIntent, else refuses with a notice.
  void submitMoveBox();
  bool moveBoxAllowed() const;
  bool moveBoxOpen = false;
  std::string moveBoxText;
  std::vector<std::string> moveBoxMatches;  // SAN of the legal moves that match
  ObjectRef moveBox;
  Ref<platform::Label> moveBoxTextLabel, moveBoxMatchesLabel;

  // ---- read aloud (when the setting is on; read_aloud.cpp)
  // Keeps the words of `move` from the board before it; they are said once it is on the board
  // (after the promotion choice, for a promotion).
  void noteSpokenMove(const std::string& move);
  void sayPendingMove();
  // `interrupt`: what is still being said is cut off (the cursor's words, which go stale).
  void say(const std::string& text, bool interrupt = false);
  // Once per side each time its clock falls under 30 s.
  void sayLowClock(bool side, platform::TimeSpan remaining);
  std::optional<SpokenMove> spokenMove;
  std::string lastSpoken;  // the last text said (scripts and tests)
  std::array<bool, 2> lowClockSaid{};

  // ---- view (slots 7, 8, 9)
  virtual void createUIElements(bool makeThreeDim, bool create);
  virtual platform::Task moveOnScreen(int ID1, int ID2, Pedina pedina, std::string move, bool timeDirection);
  virtual void changeViewButton(int view);
  void aggiorna(bool whiteEverything);
  struct SquareLook {
    platform::Sprite sprite;  // none: the tint of the cell's value
    platform::Color color;
    float inset = 0;  // of the square's side on each edge: a dot stands small in the middle
  };
  SquareLook lookOf(int col, int riga) const;
  void showMark(platform::GameObject& cellObject, const SquareLook& look);
  void changeDimButton();

  // ---- controls
  // The labels from the language and the click sound on every button, as every screen starts.
  void startScreenHabits();
  void quitButton();
  // The two panels' buttons open them, and a second tap closes them.
  void boardButton();
  void settingsButton();
  void closeBoardButtons();
  void closeSettings();
  // The card over the board: the engine notice, the end panel (the board shows instead).
  void closeEngineNotice();
  // Escape: the topmost card or panel, else the held piece, else the quit question.
  void escapeKey();
  void newGameButton();
  void askConfirm(action azione);
  void yesButton();
  void cancelButton();
  void endNewGameButton();
  void endUndoButton();
  // Leaves a finished match at once: the match is logged, the interstitial leads to the menu.
  void endQuitButton();
  void leaveFinishedMatch();
  void changeEye();
  void greatAdvanced();
  // Resigning and draw offers (src/screens/game/match_offers.cpp), from the board-buttons panel
  // in every kind of match.
  void resignButton();
  void drawButton();
  // The linked peer resigned, offered a draw, or answered this device's offer.
  void peerResigned();
  void peerOffersDraw();
  void peerAnswersDraw(bool accepted);
  // The computer takes a draw from move 30 on when its last search scored the position within
  // 30 centipawns of equal.
  bool cpuAcceptsDraw() const;
  // The number of the move being played: 1 + the moves both sides have made.
  int fullMoveNumber() const;
  void interstitialEnd();
  // Whether the saved match was written; when not, the player is told.
  bool saveGameData();
  void logMatch();
  AllGameData gameData() const;

  // ---- the position editor (src/screens/game/editor) and its working copies; yes to editClose
  // commits them
  void editButton();
  // Shows the editor's controls (true) or the match's (false); closing ends every drag.
  void switchMode(bool editing);
  void cancelEdit();
  void confirmEdit();
  // Drops the dragged image `rect` of piece `type` on cell `ray`, unless checkKing refuses it.
  void addPawn(const std::string& ray, const Ref<platform::Image>& rect, int type);
  // True when a piece `type` dropped on [c, r] is refused: a king stands there, or it would
  // attack the king of the side not to move.
  bool checkKing(int c, int r, int type);
  Board boardEditMode{}, boardIDsEditMode{};
  std::vector<Ref<platform::Image>> imagesIDsEditMode;
  std::vector<bool> imagesEnabled;
  void commitEditedPosition();

  // ---- board state
  Board board{};
  Board startingChessboard{};
  std::string startpos;
  Board boardIDs{};
  std::vector<Ref<platform::Image>> imagesIDs;
  Grid<ObjectRef> caselle{};
  Grid<cellColor> cell{};
  std::array<platform::Color, 4> colors;
  // What a highlight means, drawn over the tints (scene): a square the selected piece reaches
  // (dot) or a piece it takes (ring), in `targetMark`; the two squares of a hint (frame), in
  // `hintMark`. The tints stay for the selection, the last move, a check and the editor.
  platform::Sprite targetDot, targetRing, hintFrame;
  platform::Color targetMark, hintMark;
  CellCheck cellCheck;
  std::array<std::array<int, 5>, 2> deadPawnsCount{};
  std::array<int, 2> playerMoves{};
  std::vector<MoveInfo> moves;
  std::vector<MoveInfo> redoMoves;
  std::deque<bool> undoRedo;
  std::vector<std::string> legalMoves;
  bool player = nero;
  bool primaSelezione = true;
  std::string firstCell;
  int fiftyCounter = 0;
  ExtraFeatures extraFeatures;
  platform::TimeSpan whiteHourGlass, blackHourGlass, initialDuration;
  platform::DateTime startOfTurn, inizio, lastMoveTime, inizioWireless;

  // ---- flags
  bool mustDevicesBeSynch = true;
  bool waitingForUICreation = false;
  bool alreadyReady = false;
  bool checksToCheck = false;
  bool matchFinished = false;
  bool matchDraw = false;
  bool matchToLog = false;
  std::string matchEndType;
  bool isMatchAltered = false;
  bool advancedUnlocked = false;
  bool endBoardVisible = false;
  bool waitingHint = false;
  bool changingScreen = false;
  bool redoing = false;
  bool promoteChoice = false;
  bool boardButtonsChoice = false;
  bool settingsView = false;
  bool isAskingConfirm = false;
  bool editMode = false;
  bool isFirstMatch = true;
  bool threeDim = false;
  bool whiteView = true;
  int initialView = 1;
  bool ui2DMode = true;
  action actionToConfirm = action::nothing;
  // The answer of a search stopped by an undo is still to come; the engine counts as busy.
  bool stoppedSearchPending = false;
  // The engine could not start: shown once, and play goes on for two people.
  bool engineNoticeShown = false;
  // The text key of the last notice that a file was not written ("" while there was none).
  std::string fileNoticeKey;
  // A quit whose save failed stays on the screen once, so the player reads the notice.
  bool quitUnsavedTold = false;
  std::string eventStrKey, causeStrKey;
  std::string shownHint;  // the last hint shown on the board, for scripts
  bool hintOnBoard = false;  // its squares are still painted
  // The side that resigned this match, if one did: it lost, whoever was to move.
  std::optional<bool> resignedSide;
  // The match ended by resignation or an agreed draw, which the end panel's undo cannot take back.
  bool agreedEnd = false;
  // This device's draw offer waits for the linked peer's answer.
  bool drawOffered = false;
  std::string noticeKey;  // the text key of the last passing notice of an offer
  // The screen waits for a touch of the person holding the device (the board is settled).
  bool waitingForTouch() const;

  // ---- the collaborators this screen owns
  std::shared_ptr<engine::Uci> uci;
  std::unique_ptr<BoardTouches> raycastManager;  // made by makeBoardTouches once there is a canvas
  PieceDrag pieceDrag;
  bool dragLetsGo = false;  // a drop on the dragged piece's own square lets go of it
  std::unique_ptr<Annunci> annunci;  // none without the device services
  std::shared_ptr<WirelessGame> wirelessGame;
  Ref<settings::GameOptions> gameOptions;  // the options panel; every highlight is on without one
  // The scene's compact layout for wide screens switched on (true) or back off (false): set by
  // the start-up routine and again whenever the window's aspect crosses kCompactAspect.
  std::function<void(bool compact)> compactLayout;
  // How the engine bridge is made (tests put a fake library behind it).
  std::function<std::shared_ptr<engine::Uci>()> makeUci;

  // ---- scene objects (the scene's builder hands them over; any may be missing)
  ObjectRef canvas;  // the screen's canvas, for the touch hit tester
  ObjectRef gridCells, gridPawns;
  platform::Template frame, image;
  std::array<platform::Sprite, 13> images2D{}, images3D{};
  std::array<Ref<platform::Image>, 10> pawnsRects{};
  std::array<Ref<platform::Label>, 5> deadPawnsWhite{}, deadPawnsBlack{};
  ObjectRef pieces, timeInfo;
  ObjectRef whiteTurn2D, blackTurn2D, whiteTurn3D, blackTurn3D;
  Ref<platform::Image> whiteMoveImage2D, blackMoveImage2D, whiteMoveImage3D, blackMoveImage3D;
  Ref<platform::Label> dimenText;
  Ref<platform::Image> dimenButtImg;
  platform::Sprite buttImg2D, buttImg3D;
  Ref<platform::Label> colorViewText;
  ObjectRef wordsWhite, wordsBlack;
  ObjectRef boardBackEdge;  // the frame raised behind the far rank for the relief set
  ObjectRef promozione2D, promozione3D;
  std::array<Ref<platform::Image>, 4> promoImages3D{};
  std::vector<Ref<platform::Label>> Txs;
  std::vector<Ref<platform::Button>> Bts;
  Ref<platform::Label> globalTime, timerWhite, timerBlack, timeWhite, timeBlack, counterWhite, counterBlack;
  Ref<platform::Label> complimentsStr, eventStr, causeStr, confermaStr, eyeStr, engineNoticeStr;
  Ref<platform::Button> hintBt, drawBt;
  ObjectRef conferma, boardButtons, boardButtonsRect, settingsObject, settingsObjectRect;
  ObjectRef boardOpener, settingsOpener;  // the bar buttons that open the two panels
  ObjectRef endCanvas, advancedForm, endNewGame, endUndo, waitTx, newGameBt, cancelRequest;
  ObjectRef eyeEnd, bottomAction, disconnection, engineNotice;
  Ref<platform::Button> disconnectionOk;               // bound to the link when one is made
  std::vector<Ref<platform::Button>> buttonsNoWireless;  // of no use in a two-computer match
  std::vector<Ref<platform::Label>> textsNoWireless;
  ObjectRef numbers, editBottom;                  // the captured counters; the editor's bar
  std::vector<Ref<platform::Image>> shadowsPawns;  // under the palette icons while editing
  Ref<platform::LayoutElement> adsArea;
  std::function<void()> bannerLoadedHandler;  // prepared by the wake-up step on wide screens, else none
  Ref<platform::Image> eyeImage;
  platform::Sprite eyeOn, eyeOff;
  platform::Ref<platform::Component> review;  // the review panel, whose state joins the dump

 protected:
  // Pieces of the steps above, shared by the slots.
  void setUpLocalMatch();
  void resumeMatch(const AllGameData& record, bool startEngine = true);
  void setUpNewMatch();
  void placeStandardPosition();
  void placeChess960Position();
  void showClocksOrCounters();
  void resetCapturedDisplay();
  void showCapturedCount(bool whiteMover, int kind);
  void syncEngineVariant();
  void opponentTurn();
  void playerTurn();
  void showHint();
  void endMatch(const std::string& type, bool draw, const std::string& eventKey, const std::string& causeKey);
  bool isOpponentTurn() const;
  bool isTwoDevice() const;
  // The castling a legal touch reaches from the selected king, if `touched` names one.
  std::optional<std::string> castlingByTouch(const std::string& touched) const;
  // The object that shows piece `id`: its image, or on the 3D screen its model.
  virtual platform::GameObject* pieceObject(int id) const;
  // Hides or shows a piece by id outside the animation (en passant); the 3D screen has models.
  virtual void setPieceShown(int id, bool shown);
  void reorder(int id);
  float cellSize() const;
  void applyPieceSize(platform::Image& img) const;
  void showEngineNotice();
  // A passing notice of an offer, by its text key.
  void showOfferNotice(const std::string& key);
  // Ends the match by resignation of `side` or by an agreed draw.
  void resignMatch(bool side);
  void agreeDraw();
  // The panel closes on a choice made in it (a request to withdraw is the close control's).
  void hideBoardButtons();
  void closeQuestion();
  void resetOffers();
  // The side that lost a decisive end: the one that resigned, else the side to move (mated or
  // out of time).
  bool losingSide() const { return resignedSide.value_or(player); }
  // Tells the player, on the engine's notice card, that a file of the game's was not written.
  void showFileNotice(const std::string& key);
  // The editor's touch step: a first touch marks a piece, a second on it removes it.
  void editorTouchStep();
  // The touch hit tester over `canvas`, which also runs the editor's drags.
  std::unique_ptr<BoardTouches> makeBoardTouches();
  void shapePalette(bool editing);
  void followImageSet();
  void dumpEditor(platform::DumpLines& out) const;
  // A touch began this frame outside the panel's rectangle, and not on `opener` (whose own
  // click closes the panel).
  bool touchBeganOutside(const ObjectRef& rect, const ObjectRef& opener = {}) const;
  platform::Task clockTask();
  // Takes `n` moves back (`forward` false) or replays `n` taken back, waiting while the screen
  // changes; with fewer than `n` to step over it does nothing.
  platform::Task stepMoves(int n, bool forward);
  bool queuedWhileStepping(bool redo);
  platform::Task stopEngineSearch();
  platform::Task relayoutTask();
  // Moves by dragging: the selected piece follows its touch and plays where it is dropped.
  std::optional<std::string> moveOfSelectedTo(const std::string& target) const;
  void startDrag(int col, int riga, const platform::Touch& touch, bool letGoOnItsSquare);
  bool dropDraggedPiece();
  void startAnimation(int ID1, int ID2, Pedina pedina, const std::string& move, bool timeDirection);
  // The interstitial before a new match or the menu; the screen goes on in interstitialEnd.
  void showInterstitial(Annunci::adType type);
  void continueAfterInterstitial(Annunci::adType type);
  GameOptionsFlags options() const;

  // The width rules follow the window: the compact layout as last set, and whether a banner has
  // loaded (its area then stays in the layout at any width).
  void followScreenAspect();
  std::optional<bool> compactShown_;
  bool bannerLoaded_ = false;
  std::vector<int> lastAnimationSteps_;  // step counts of the animations run (tests)
  // The piece let go by the drag that played the coming move, and where: its animation glides on
  // from there instead of jumping back to the origin square.
  platform::Ref<platform::GameObject> droppedPiece_;
  platform::Vec2 droppedAt_{0, 0};
  int syncedVariantMatch_ = -1;
  int matchNumber_ = 0;
  bool matchLogged_ = false;  // this match (new or resumed) has been logged
  std::string startBody_;  // FEN body of the position just placed, for fine()
  // Takes `fen` as the match's start when the rules accept it; otherwise says so in the log
  // and to the player, and starts from the match's own board instead.
  void adoptStart(const std::string& fen);
  // A resumed match's whole history: valid saved moves come back with their start; the moves
  // are played onto the board once the view has been built from that start.
  bool resumeHistory(const AllGameData& record);
  void replaySavedMoves();
  // The board part of eseguiMossa: board, piece ids, captures, counters, the side to move and
  // the record's take-back fields; the castling it made, if any.
  std::optional<Castling> executeOnBoard(MoveInfo& R);
  // Puts every piece image (or model) on the square boardIDs gives it.
  virtual void placePiecesOnTheirSquares();
  // Shows `shown` over the board instead of the match's pieces, or the pieces again (null). Slot.
  virtual void showBrowsedBoard(const Board* shown);
  void redrawBrowsed();
  std::optional<size_t> browsePly_;
  int archivedMatch_ = -1;     // the match whose file archivedFile_ is
  std::string archivedFile_;   // in games/
  bool openedFinished_ = false;  // opened from a record and not played on since
  bool touchEndedBrowsing_ = false;  // this frame's touch brought the match back: it moves nothing
  MoveListContent listShown_;
  std::vector<std::string> listMoves_;  // the moves the list's SAN was written for
  std::string listLanguage_;
  void sortPiecesByDepth();
  void showNotice(const std::string& key);
  // The notice card with a text; a passing one goes away by itself after `seconds`, also across a
  // new match (which stops the screen's tasks), giving back what the card showed before.
  void showNoticeText(const std::string& text, bool passing, double seconds = kPassingNoticeSeconds);
  // Each frame: a passing notice whose time is up goes.
  void hidePassingNoticeWhenDue();
  double noticeUntil_ = 0;  // when the passing notice goes; 0 while none shows
  std::string textUnderNotice_;
  bool cardUnderNotice_ = false;
  std::vector<MoveInfo> savedMovesToReplay_;
  AllGameData savedCounters_;  // what the replay must leave as the record had it
  mutable std::optional<PositionRecord> rules_;
  mutable std::string rulesStart_;
  mutable bool rulesChess960_ = false;
  mutable std::vector<std::string> rulesMoves_;
  mutable size_t rulesRefusedAt_ = SIZE_MAX;

 public:
  // The number of steps of the animations that ran, oldest first (tests and dump).
  const std::vector<int>& animationSteps() const { return lastAnimationSteps_; }
  // The registered scene controller of the open screen, if it is a uiGame.
  static uiGame* current();
};

// A FEN or PGN text that the next game screen opens as its match, as Ctrl+V would (a history
// row, a file named on the command line); taken once.
void openRecordNext(std::string text);
// The two-people match a FEN or PGN text describes, or nothing with the first bad token.
std::optional<AllGameData> matchOfRecord(const std::string& text, std::string& badToken);
std::optional<std::string> takeRecordToOpen();
// The whole text of a record file from outside: a regular file of at most kLargestRecordFile
// bytes, else nothing and why.
inline constexpr size_t kLargestRecordFile = 4 << 20;
std::optional<std::string> readRecordFile(const std::filesystem::path& path, std::string& why);

// A Chess960 back rank (letters from "BNRQK", files a to h) drawn with `rand` (0..max-1): bishops
// on squares of both colours, then queen and knights on free squares, the king between the rooks.
std::string chess960BackRank(const std::function<int(int)>& rand);

// A board whose history is unknown as a FEN: the castling rights its kings and rooks allow, no
// en passant square, counters "0 1".
std::string fenOf(const Board& board, bool player);

// A remaining time or turn duration: whole minutes, ":", two-digit seconds (318 s is 5:18).
std::string clockText(platform::TimeSpan span);

// Steps of a move animation over `cells` cells: cells^(1/1.3) * 1.5 rounded half to even, + 3.
int animationStepCount(double cells);
// One animation step in scaled seconds.
// Above these aspects (width / height) of the 2D screen the compact layout applies, and the
// banner area leaves the layout until a banner loads.
inline constexpr float kCompactAspect = 0.6f;
inline constexpr float kBannerAspect = 0.5625f;
// The screen's width / height (1 before the screen has a size).
float screenAspect();
inline constexpr double kAnimationStep = 0.033333335;
inline constexpr double kPromotionPause = 0.14;
inline constexpr double kCaptureVisibleDistance = 0.95;

}  // namespace core
