// The game screen "scena": every static object of the 2D board screen, built in one call and
// handed to the game controller as typed references. The controller creates the cells and the
// piece images from the two templates, binds the buttons to its handlers and does everything
// that moves; the builder only lays the screen out.
#pragma once

#include <array>
#include <vector>

#include "platform/layout.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/widgets.h"
#include "screens/art/piece_sprites.h"
#include "screens/game/move_list.h"

namespace settings {
class GameOptions;
}

namespace screens::game {

class ReviewPanel;

using platform::Ref;

// A promotion panel: its four buttons "promote_q", "promote_r", "promote_b", "promote_n".
struct PromotionPanel {
  Ref<platform::GameObject> panel;
  Ref<platform::Button> promote_q, promote_r, promote_b, promote_n;
};

struct ScenaLayout {
  // The screen-space canvas everything hangs from, and the object the controller sits on (the
  // plug-ins address their messages to it by this name).
  Ref<platform::GameObject> canvas;
  Ref<platform::GameObject> mainCamera;  // "Main Camera"

  // The board. `board` is the container that turns for black's view (rotationZ 180); it holds the
  // cell grid and the pieces layer. The board picture and the coordinate overlays are its
  // siblings and never turn. Inside, sizes are fixed board units whatever the window: the grid
  // and the pieces layer are 800 across (w / 8 = 100), and the screen scales the whole board,
  // so piece positions stay right through resizes.
  // A piece image (template `image`) has its anchors and pivot at its lower-left corner: the
  // piece on [col, riga] stands at anchored position (col * w/8, riga * w/8), size w/8 x w/8 flat
  // or w/8 x w/4 relief (reaching up one square). For black's view a piece image turns about
  // its own horizontal axis (setHalfTurnAboutHorizontal), which mirrors it one square down, and
  // the pieces layer moves one square up in its own frame (offsetMin.y and offsetMax.y both
  // + w/8; both - w/8 when turning back), which puts every piece on its square again.
  Ref<platform::GameObject> board;
  Ref<platform::GridLayoutGroup> gridCells;  // the 64 cells, 8 to a row from the top left
  Ref<platform::GameObject> gridPawns;       // the pieces layer; its parent is `board`
  platform::Template frame;                  // a cell: an image, invisible until tinted
  platform::Template image;                  // a piece image (no hit target: cells answer touches)
  screens::art::PieceSprites images2D, images3D;
  Ref<platform::GameObject> wordsWhite, wordsBlack;  // coordinates for each view
  Ref<platform::GameObject> boardBackEdge;  // shown with the relief set
  // The highlight tints by cell value (none, green, red, yellow): the usual hues, translucent so
  // that the wood of the square shows through, the last move's the softest; the first stays
  // invisible.
  std::array<platform::Color, 4> colors{platform::Color::rgba8(255, 255, 255, 0), platform::Color::rgba8(0, 180, 0, 150),
                                        platform::Color::rgba8(180, 0, 0, 160), platform::Color::rgba8(215, 195, 40, 110)};

  // The marks over highlighted squares and their colours (see uiGame).
  platform::Sprite targetDot, targetRing, hintFrame;
  platform::Color targetMark = platform::Color::rgba8(40, 170, 60, 200);
  platform::Color hintMark = platform::Color::rgba8(40, 130, 255, 235);

  // Captured pieces. `pieces` is the panel; its first child holds the icons (its bottom offset is
  // 60 with the flat set, 30 with the relief set) and `numbers` the counters beneath them.
  Ref<platform::GameObject> pieces;
  std::array<Ref<platform::Image>, 10> pawnsRects;  // icons in counter order; each parent is a palette touch area
  Ref<platform::GameObject> numbers;
  std::array<Ref<platform::Label>, 5> deadPawnsWhite, deadPawnsBlack;  // by kind: pawn .. queen
  std::vector<Ref<platform::Image>> shadowsPawns;                      // under the icons, enabled while editing

  // Turn indicators: a group and its token for each side and each image set.
  Ref<platform::GameObject> whiteTurn2D, blackTurn2D, whiteTurn3D, blackTurn3D;
  Ref<platform::Image> whiteMoveImage2D, blackMoveImage2D, whiteMoveImage3D, blackMoveImage3D;

  // Clocks and counters: `timeInfo` holds the total time.
  Ref<platform::GameObject> timeInfo;
  Ref<platform::Label> globalTime;
  Ref<platform::Label> timerWhite, timerBlack;    // remaining time (timed matches)
  Ref<platform::Label> timeWhite, timeBlack;      // the current or last turn (timed matches)
  Ref<platform::Label> counterWhite, counterBlack;  // moves made (untimed matches)

  // Promotion panels: flat pictures that never change, and the relief panel whose four pictures
  // (knight, bishop, rook, queen) the controller sets for the promoting side.
  PromotionPanel promozione2D, promozione3D;
  std::array<Ref<platform::Image>, 4> promoImages3D;

  // The bottom bar and its buttons.
  Ref<platform::GameObject> bottomAction;
  Ref<platform::Button> quitButton, boardButton, settingsButton, undoButton, redoButton, hintBt;
  std::vector<Ref<platform::LayoutElement>> bottomActionLayout;  // its elements, for the compact layout
  float minHeightBottAct = 0;                                     // their height in the compact layout
  // The heights the compact layout changes, as built, so a wider window can be undone.
  struct BuiltHeight {
    Ref<platform::LayoutElement> element;
    float minHeight, preferredHeight;
  };
  std::vector<BuiltHeight> builtHeights;

  // The view row: image-set button (caption and picture) and board-turn button (caption).
  Ref<platform::LayoutElement> viewLayout;
  Ref<platform::Button> changeDimButton, changeViewButton;
  Ref<platform::Label> dimenText, colorViewText;
  Ref<platform::Image> dimenButtImg;
  platform::Sprite buttImg2D, buttImg3D;

  // The close control ("×") in the top-right corner of each card that is not a question.
  Ref<platform::Button> closeBoardButtons, closeSettings, closeEngineNotice, closeEndCanvas, closeAdvancedForm;

  // The board-buttons panel (new game, editor, resigning, offering a draw) and the settings panel
  // with the options.
  Ref<platform::GameObject> boardButtons, boardButtonsRect;
  Ref<platform::Button> newGameBt, cancelRequest, editButton, savePgn, resignButton, drawButton;
  Ref<platform::GameObject> settingsObject, settingsObjectRect;
  Ref<settings::GameOptions> gameOptions;

  // The editor's bottom bar, shown instead of `bottomAction` while editing.
  Ref<platform::GameObject> editBottom;
  Ref<platform::Button> cancelEdit, confirmEdit;
  std::vector<Ref<platform::LayoutElement>> editBottomLayout;

  // The confirmation dialog.
  Ref<platform::GameObject> conferma;
  Ref<platform::Label> confermaStr;
  Ref<platform::Button> yesButton, cancelButton;

  // The end of a match: the end panel, the advanced-levels form, the board-view toggle.
  Ref<platform::GameObject> endCanvas;
  Ref<platform::Label> eventStr, causeStr, waitTx;
  Ref<platform::Button> endNewGame, endUndo, endQuitButton;
  // The engine's review of the finished match, and its panel over the controls.
  // The board panel's review of the match so far (a loaded PGN, a history row's match).
  Ref<platform::Button> reviewButton, reviewBoardButton;
  Ref<ReviewPanel> reviewPanel;
  Ref<platform::GameObject> advancedForm;
  Ref<platform::Label> complimentsStr;
  Ref<platform::Button> greatAdvanced;
  Ref<platform::Button> eyeEnd;
  Ref<platform::Image> eyeImage;
  Ref<platform::Label> eyeStr;
  platform::Sprite eyeOn, eyeOff;

  // A notice over the board when the engine cannot start (the text is set by the controller).
  Ref<platform::GameObject> engineNotice;
  Ref<platform::Label> engineNoticeStr;

  // The move box: the typed text and the legal moves that match it.
  Ref<platform::GameObject> moveBox;
  Ref<platform::Label> moveBoxText, moveBoxMatches;

  // The notice of a lost link with its OK button, and what a two-computer match cannot use (the
  // buttons are switched off, their captions take the disabled tint).
  Ref<platform::GameObject> disconnection;
  Ref<platform::Button> disconnectionOk;
  std::vector<Ref<platform::Button>> buttonsNoWireless;
  std::vector<Ref<platform::Label>> textsNoWireless;

  // The move list: under the controls on a tall screen, below them in the column of a wide one.
  Ref<MoveList> moveList;

  // The banner area: the layout element of the object tagged "ads".
  Ref<platform::LayoutElement> adsArea;

  // Every label localised by its own object name, and every button that clicks.
  std::vector<Ref<platform::Label>> Txs;
  std::vector<Ref<platform::Button>> Bts;
};

// Builds the screen into `scene` and returns its objects. Panels start hidden; the board is empty.
ScenaLayout buildScenaLayout(platform::Scene& scene);

// The two width rules of the screen, for the controller to apply at the moments it runs them.
// Above this aspect (width / height) the compact layout applies: lower button bars, a banner
// area of 105 units, and below kLandscapeAspect no captured-pieces panel (landscape puts it in
// the column beside the board, with the clocks and the total time).
inline constexpr float kCompactAspect = 0.6f;
inline constexpr float kLandscapeAspect = 1.0f;
// Whether a window of this aspect leaves the captured pieces (and so the editor's palette) out.
bool capturedPiecesStepAside(float aspect);
// Above this aspect the banner area leaves the layout until a banner has loaded.
inline constexpr float kBannerAspect = 0.5625f;
float screenAspect();
void applyCompactLayout(const ScenaLayout& layout);
// The compact layout on (as above) or off (the panels and heights the screen was built with).
void setCompactLayout(const ScenaLayout& layout, bool compact);
// Takes the banner area out of the layout (false) or puts it back (true).
void setBannerInLayout(const ScenaLayout& layout, bool inLayout);

}  // namespace screens::game
