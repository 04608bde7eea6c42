// Scene "scena": the 2D game screen's layout with its controller uiGame on "Main Camera". The
// controller receives every object of the layout and each button its handler.
#include "screens/game/scena_scene.h"

#include "core/ui_game.h"
#include "engine/library/move_notation.h"
#include "screens/game/review_panel.h"
#include "screens/game/scena_layout.h"
#include "settings/game_options.h"

namespace screens::game {
namespace {

using platform::Ref;

// An empty reference in gives an empty reference out, so a button the layout left unset reaches
// the controller as a field that tests false, not as a null dereference.
Ref<platform::GameObject> objectOf(const Ref<platform::Button>& b) {
  return b ? b->gameObject().ref() : Ref<platform::GameObject>();
}
Ref<platform::GameObject> objectOf(const Ref<platform::Label>& l) {
  return l ? l->gameObject().ref() : Ref<platform::GameObject>();
}

// The listener goes away with the controller it calls.
void onClick(const Ref<platform::Button>& button, platform::Component& owner, std::function<void()> handler) {
  // An empty reference is passed over and its handler dropped, so the same list of bindings also
  // serves a layout that lacks some of the buttons.
  if (button) button->addListener(owner, std::move(handler));
}

// The end panel's Review: the match as the rules hold it, reviewed over the controls.
void openReview(core::uiGame& g, const Ref<ReviewPanel>& panel) {
  // Leaves before anything changes: while a confirmation is being asked, the end panel stays as it
  // is and no review opens.
  if (!panel || g.isAskingConfirm) return;
  const core::PositionRecord& rules = g.rules();
  const bool chess960 = rules.start().chess960();
  // The record begins at the position the match itself began from, so a match set up from another
  // position replays correctly; its move list starts empty and is filled in playing order.
  core::ReviewedGame game{rules.start().fen(), chess960, {}};
  // The moves are written with the same chess960 flag the record carries, so whoever reads the
  // texts can interpret them by that flag.
  for (const chess::Move& m : rules.moves()) game.moves.push_back(chess::moveText(m, chess960));
  // Hidden only for the time of the review: the panel's closed callback, set in bindScenaHandlers,
  // shows it again if the match is finished.
  if (g.endCanvas) g.endCanvas->setActive(false);
  // Set before open() so that the panel already has its controller when it starts.
  panel->game = platform::Ref<core::uiGame>(g);
  panel->open(game);
}

}  // namespace

// Copies field by field, so a new member of ScenaLayout reaches the controller only once a line is
// added here. Some names differ between the two sides (drawButton becomes drawBt, boardButton
// becomes boardOpener), and several buttons are handed over as their plain objects through
// objectOf.
void handScenaObjects(core::uiGame& g, const ScenaLayout& l) {
  g.canvas = l.canvas;
  // The layout holds the grid component, while the controller wants the object that carries it:
  // the 3D screen, for one, measures its width and creates the cells under it.
  g.gridCells = l.gridCells ? l.gridCells->gameObject().ref() : Ref<platform::GameObject>();
  g.gridPawns = l.gridPawns;
  g.frame = l.frame;
  g.image = l.image;
  g.images2D = l.images2D;
  g.images3D = l.images3D;
  g.colors = l.colors;
  g.targetDot = l.targetDot;
  g.targetRing = l.targetRing;
  g.hintFrame = l.hintFrame;
  g.targetMark = l.targetMark;
  g.hintMark = l.hintMark;
  g.wordsWhite = l.wordsWhite;
  g.wordsBlack = l.wordsBlack;
  g.boardBackEdge = l.boardBackEdge;
  g.pieces = l.pieces;
  g.pawnsRects = l.pawnsRects;
  g.deadPawnsWhite = l.deadPawnsWhite;
  g.deadPawnsBlack = l.deadPawnsBlack;
  g.whiteTurn2D = l.whiteTurn2D;
  g.blackTurn2D = l.blackTurn2D;
  g.whiteTurn3D = l.whiteTurn3D;
  g.blackTurn3D = l.blackTurn3D;
  g.whiteMoveImage2D = l.whiteMoveImage2D;
  g.blackMoveImage2D = l.blackMoveImage2D;
  g.whiteMoveImage3D = l.whiteMoveImage3D;
  g.blackMoveImage3D = l.blackMoveImage3D;
  g.timeInfo = l.timeInfo;
  g.globalTime = l.globalTime;
  g.timerWhite = l.timerWhite;
  g.timerBlack = l.timerBlack;
  g.timeWhite = l.timeWhite;
  g.timeBlack = l.timeBlack;
  g.counterWhite = l.counterWhite;
  g.counterBlack = l.counterBlack;
  // Only the panel objects are handed over; their four buttons each are bound in
  // bindScenaHandlers.
  g.promozione2D = l.promozione2D.panel;
  g.promozione3D = l.promozione3D.panel;
  g.promoImages3D = l.promoImages3D;
  g.bottomAction = l.bottomAction;
  g.hintBt = l.hintBt;
  g.drawBt = l.drawButton;
  g.dimenText = l.dimenText;
  g.colorViewText = l.colorViewText;
  g.dimenButtImg = l.dimenButtImg;
  g.buttImg2D = l.buttImg2D;
  g.buttImg3D = l.buttImg3D;
  g.boardButtons = l.boardButtons;
  g.boardButtonsRect = l.boardButtonsRect;
  g.newGameBt = objectOf(l.newGameBt);
  g.cancelRequest = objectOf(l.cancelRequest);
  g.settingsObject = l.settingsObject;
  g.settingsObjectRect = l.settingsObjectRect;
  g.boardOpener = objectOf(l.boardButton);
  g.settingsOpener = objectOf(l.settingsButton);
  g.gameOptions = l.gameOptions;
  g.conferma = l.conferma;
  g.confermaStr = l.confermaStr;
  g.endCanvas = l.endCanvas;
  g.eventStr = l.eventStr;
  g.causeStr = l.causeStr;
  g.waitTx = objectOf(l.waitTx);
  g.endNewGame = objectOf(l.endNewGame);
  g.endUndo = objectOf(l.endUndo);
  g.advancedForm = l.advancedForm;
  g.complimentsStr = l.complimentsStr;
  g.eyeEnd = objectOf(l.eyeEnd);
  g.eyeImage = l.eyeImage;
  g.eyeStr = l.eyeStr;
  g.eyeOn = l.eyeOn;
  g.eyeOff = l.eyeOff;
  g.engineNotice = l.engineNotice;
  g.engineNoticeStr = l.engineNoticeStr;
  g.moveBox = l.moveBox;
  g.moveBoxTextLabel = l.moveBoxText;
  g.moveBoxMatchesLabel = l.moveBoxMatches;
  g.disconnection = l.disconnection;
  g.disconnectionOk = l.disconnectionOk;
  g.buttonsNoWireless = l.buttonsNoWireless;
  g.textsNoWireless = l.textsNoWireless;
  g.adsArea = l.adsArea;
  g.numbers = l.numbers;
  g.editBottom = l.editBottom;
  g.shadowsPawns = l.shadowsPawns;
  g.review = l.reviewPanel;
  g.Txs = l.Txs;
  g.Bts = l.Bts;
  // Captures the whole layout by value: the one in buildScena is a local that is gone when the
  // controller calls this, and undoing the compact form needs the heights stored in it.
  g.compactLayout = [l](bool compact) { setCompactLayout(l, compact); };
  if (auto list = l.moveList)
    g.showMoveList = [list](const core::MoveListContent& c) {
      if (list) list->show(c);
    };
}

// The handlers read the controller's fields when they run, not when they are bound; what they need
// from the layout itself, such as the review panel, they capture by value.
void bindScenaHandlers(core::uiGame& g, const ScenaLayout& l) {
  onClick(l.quitButton, g, [&g] { g.quitButton(); });
  onClick(l.boardButton, g, [&g] { g.boardButton(); });
  onClick(l.settingsButton, g, [&g] { g.settingsButton(); });
  onClick(l.undoButton, g, [&g] { g.undoButton(); });
  onClick(l.redoButton, g, [&g] { g.redoButton(); });
  onClick(l.hintBt, g, [&g] { g.hintButton(); });
  onClick(l.changeDimButton, g, [&g] { g.changeDimButton(); });
  // A negative view means "the other side". In the 3D screen -1 turns the board in animated steps
  // and -2 does so the opposite way, while 0 or 1 asks for a given side and turns at once, or not
  // at all if it is already shown.
  onClick(l.changeViewButton, g, [&g] { g.changeViewButton(-1); });
  onClick(l.newGameBt, g, [&g] { g.newGameButton(); });
  onClick(l.cancelRequest, g, [&g] { g.cancelRequestFunc(); });
  onClick(l.yesButton, g, [&g] { g.yesButton(); });
  onClick(l.cancelButton, g, [&g] { g.cancelButton(); });
  onClick(l.endNewGame, g, [&g] { g.endNewGameButton(); });
  onClick(l.endUndo, g, [&g] { g.endUndoButton(); });
  onClick(l.endQuitButton, g, [&g] { g.endQuitButton(); });
  onClick(l.reviewButton, g, [&g, panel = l.reviewPanel] { openReview(g, panel); });
  if (auto* panel = l.reviewPanel.get())
    panel->closed = [&g] {
      // A review opened from the board panel during a match ends with matchFinished false, so the
      // end panel stays hidden then.
      if (g.matchFinished && g.endCanvas) g.endCanvas->setActive(true);
    };
  onClick(l.eyeEnd, g, [&g] { g.changeEye(); });
  onClick(l.greatAdvanced, g, [&g] { g.greatAdvanced(); });
  onClick(l.closeBoardButtons, g, [&g] { g.closeBoardButtons(); });
  onClick(l.closeSettings, g, [&g] { g.closeSettings(); });
  onClick(l.closeEngineNotice, g, [&g] { g.closeEngineNotice(); });
  // The crosses of both end cards run the eye button's handler, so there is one path for hiding
  // the cards.
  onClick(l.closeEndCanvas, g, [&g] { g.changeEye(); });
  onClick(l.closeAdvancedForm, g, [&g] { g.changeEye(); });
  onClick(l.editButton, g, [&g] { g.editButton(); });
  onClick(l.resignButton, g, [&g] { g.resignButton(); });
  onClick(l.drawButton, g, [&g] { g.drawButton(); });
  onClick(l.savePgn, g, [&g] { g.savePgnButton(); });
  onClick(l.reviewBoardButton, g, [&g, panel = l.reviewPanel] {
    // The confirmation is tested here although openReview tests it too: otherwise the board panel
    // would be closed below and no review would follow.
    if (g.isAskingConfirm || g.editMode) return;
    if (g.boardButtons) g.boardButtons->setActive(false);
    g.boardButtonsChoice = false;
    openReview(g, panel);
  });
  onClick(l.cancelEdit, g, [&g] { g.cancelEdit(); });
  onClick(l.confirmEdit, g, [&g] { g.confirmEdit(); });
  // Both panels share the handlers, which pass only the letter of the chosen piece; neither the
  // panel nor the side is told.
  for (const PromotionPanel* panel : {&l.promozione2D, &l.promozione3D}) {
    onClick(panel->promote_q, g, [&g] { g.promoteButton("q"); });
    onClick(panel->promote_r, g, [&g] { g.promoteButton("r"); });
    onClick(panel->promote_b, g, [&g] { g.promoteButton("b"); });
    onClick(panel->promote_n, g, [&g] { g.promoteButton("n"); });
  }
  if (l.moveList) l.moveList->onPick = [&g](size_t ply) { g.browseTo(ply); };
  if (l.gameOptions) l.gameOptions->refreshCheck = [&g] { g.refreshCheck(); };
}

// The order matters: the layout supplies the object the controller is added to, and the scene gets
// the controller last, with its fields and handlers already in place.
void buildScena(platform::Scene& scene) {
  ScenaLayout layout = buildScenaLayout(scene);
  auto& controller = layout.mainCamera->addComponent<core::uiGame>();
  handScenaObjects(controller, layout);
  bindScenaHandlers(controller, layout);
  scene.setController(controller);
}

}  // namespace screens::game
