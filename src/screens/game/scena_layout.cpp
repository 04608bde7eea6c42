// The game screen's layout. Tall screens stack a header (quit, total time, whose turn and the
// clocks), the board, and the controls (captured pieces, the view row, the button bar and the
// banner area); wide ones put the header and the controls beside the board. Panels and dialogs
// are cards over the screen; the dialogs and promotion panels dim everything behind them.
#include "screens/game/scena_layout.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "platform/canvas.h"
#include "platform/layout_dirty.h"
#include "platform/screen.h"
#include "screens/game/review_panel.h"
#include "screens/game/scena_arrangement.h"
#include "settings/game_options.h"
#include "screens/art/board_picture.h"
#include "screens/art/button_pictures.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/palette.h"
#include "screens/art/panel_pictures.h"
#include "screens/art/piece_icons.h"
#include "screens/art/relief_pieces.h"
#include "screens/art/square_marks.h"
#include "screens/art/turn_indicators.h"

namespace screens::game {

using platform::addChild;
using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::HorizontalLayoutGroup;
using platform::Image;
using platform::Label;
using platform::LayoutElement;
using platform::TextAnchor;
using platform::Vec2;
using platform::VerticalLayoutGroup;

namespace {

constexpr Color kBackground = Color::rgba8(38, 44, 52);
constexpr Color kLightText = screens::art::kTileFace;
constexpr Color kDimText = Color::rgba8(188, 178, 160);
// Alpha 150 of 255 covers a little under 60 percent, so the screen behind a modal card is darkened
// but still readable.
constexpr Color kDim = Color::rgba8(12, 14, 18, 150);

// Heights in canvas units (900 across the short side of the screen).
constexpr float kTopBarHeight = 96;
// The turn tokens are sized from this: buildSide gives them 96 - 10 = 86 units in both directions.
constexpr float kPlayersHeight = 96;
constexpr float kPiecesHeight = 140;
constexpr float kViewRowHeight = 140;
constexpr float kBarHeight = 110;
// The compact heights are written by applyCompactLayout over the heights set during the build, and
// keepBuiltHeights is what makes the change reversible.
constexpr float kCompactBarHeight = 90;
constexpr float kBannerHeight = 130;
constexpr float kCompactBannerHeight = 105;
constexpr float kCardWidth = 780;
constexpr float kCloseSize = 72;   // the close control of a card, square
constexpr float kCloseInset = 12;  // from the card's top-right corner
// Between the captured-piece slots: as much as an icon reaches beyond its slot (10 on each
// side), so that neighbouring icons never overlap however narrow the slots get.
constexpr float kIconSpacing = 20;

constexpr float kCaptionSize = 34;
constexpr float kCounterCaptionSize = 24;
constexpr float kTextSize = 40;

// Adds a new LayoutElement, so it is meant to be called once per object; where button() has
// already added one, callers fetch that one with getComponent. The reference is returned so that a
// caller can set a preferred width as well.
LayoutElement& element(GameObject& o, float minHeight, float flexibleWidth = -1) {
  auto& e = o.addComponent<LayoutElement>();
  e.minHeight = minHeight;
  e.flexibleWidth = flexibleWidth;
  return e;
}

// Heights are stretched to the row while widths are not, so the widths come from the children's
// own layout elements: a flexibleWidth of 1 shares the spare width, a preferredWidth with no
// flexible part stays put.
HorizontalLayoutGroup& row(GameObject& o, float spacing, TextAnchor align = TextAnchor::middleCenter) {
  auto& g = o.addComponent<HorizontalLayoutGroup>();
  g.spacing = spacing;
  g.childAlignment = align;
  g.childControlWidth = true;
  g.childControlHeight = true;
  g.childForceExpandWidth = false;
  g.childForceExpandHeight = true;
  return g;
}

// The counterpart of row(): items are stretched to the full width and keep their own heights.
// ScreenSplit and CardsOverBoard ask this group for its preferred height when they place the
// header, the controls and the cards.
VerticalLayoutGroup& column(GameObject& o, float spacing, TextAnchor align = TextAnchor::upperCenter) {
  auto& g = o.addComponent<VerticalLayoutGroup>();
  g.spacing = spacing;
  g.childAlignment = align;
  g.childControlWidth = true;
  g.childControlHeight = true;
  g.childForceExpandWidth = true;
  g.childForceExpandHeight = false;
  return g;
}

// These pictures lie on top of things that are to be tapped, so they take no raycasts themselves
// and the touch goes to the button or cell under them. Pictures that must fill their rectangle
// exactly, such as the board and its coordinates, pass false for `preserveAspect`.
Image& picture(GameObject& o, platform::Sprite sprite, bool preserveAspect = true) {
  auto& image = o.addComponent<Image>();
  image.setSprite(std::move(sprite));
  image.setPreserveAspect(preserveAspect);
  image.setRaycastTarget(false);
  return image;
}

// Fills the parent less these insets: lower-left (left, bottom), upper-right (right, top).
void inset(GameObject& o, Vec2 lowerLeft, Vec2 upperRight) {
  // Both insets are given as positive distances inwards, so the upper-right one is negated to
  // become an offset. Negative insets reach outside the parent: {-10, 0} and {-10, -40} widen a
  // child by 10 on each side and raise its top by 40.
  o.rect().stretchToParent();
  o.rect().setOffsetMin(lowerLeft);
  o.rect().setOffsetMax(-upperRight);
}

// Builds the object tree and stores references to its parts in the caller's ScenaLayout. The steps
// of build() depend on one another: the board must exist before the first card holder, and the
// heights are recorded after the parts that own them. One builder serves one build, since the
// lists in the layout are appended to and not cleared.
class Builder {
 public:
  explicit Builder(ScenaLayout& out) : out_(out) {}

  // The roots' children go in from back to front: background, screen, overlays. Within the
  // overlays the modals come after the plain cards, so that their dimming covers those cards, and
  // the disconnection notice comes last.
  void build(platform::Scene& scene) {
    auto& canvas = scene.createRoot("Canvas");
    canvas.addComponent<platform::Canvas>();
    out_.canvas = canvas.ref();
    out_.mainCamera = scene.createRoot("Main Camera").ref();

    auto& background = addChild(canvas, "background");
    background.rect().stretchToParent();
    background.addComponent<Image>().setColor(kBackground);
    background.getComponent<Image>()->setRaycastTarget(false);

    auto& screen = addChild(canvas, "screen");
    screen.rect().stretchToParent();
    // ScreenSplit knows its children by index alone: 0 header, 1 board area, 2 controls, 3 move
    // list. The addChild calls below must keep this order, and nothing else may be put between
    // them.
    auto& split = screen.addComponent<ScreenSplit>();
    split.padding = {16, 16, 16, 16};
    buildHeader(addChild(screen, "header"));
    buildBoard(addChild(screen, "boardArea"));
    auto& controls = addChild(screen, "controls");
    buildControls(controls);
    out_.reviewPanel = addReviewPanel(controls);
    // addReviewPanel gets no access to the layout, so its two buttons are entered here in the
    // lists that button() and label() fill for the others. Captions are looked for among the
    // direct children only.
    for (auto& b : {out_.reviewPanel->cancelButton, out_.reviewPanel->closeButton}) {
      out_.Bts.push_back(b);
      for (const auto& child : b->gameObject().children())
        if (auto* caption = child->getComponent<Label>()) out_.Txs.push_back(*caption);
    }
    out_.moveList = buildMoveList(screen);
    // ScreenSplit gives a stacked list exactly this height, and uses it to decide whether the list
    // may show at all. The field starts at 0, which would leave a stacked list without any height.
    split.listHeight = moveListHeight(1);

    auto& overlays = addChild(canvas, "overlays");
    overlays.rect().stretchToParent();
    // Places the plain cards that are direct children of the overlays. Children without a
    // CardPlacement, such as the modals and the options holder, are passed over; each modal gets a
    // holder of its own.
    cardHolder(overlays);
    buildEngineNotice(overlays);
    buildMoveBox(overlays);
    buildBoardButtons(overlays);
    buildSettings(overlays);
    buildEndPanel(overlays);
    buildAdvancedForm(overlays);
    out_.promozione2D = buildPromotionPanel(overlays, "promozione2D", false);
    out_.promozione3D = buildPromotionPanel(overlays, "promozione3D", true);
    buildConfirmation(overlays);
    buildDisconnection(overlays);
    // This has to follow the panels: the undo, redo and hint buttons come from buildControls, but
    // the edit button exists only after buildBoardButtons, and each reference is dereferenced
    // here.
    for (const auto* b : {&out_.undoButton, &out_.redoButton, &out_.hintBt, &out_.editButton}) noWireless(**b);
    keepBuiltHeights();
  }

  // Records the heights that applyCompactLayout overwrites: the button bar, the eye button, the
  // edit bar, the view row and the banner. setCompactLayout writes them back when the compact form
  // ends. An element newly changed there must be added here too, or it would keep its compact
  // height.
  void keepBuiltHeights() {
    std::vector<Ref<LayoutElement>> changed = out_.bottomActionLayout;
    changed.insert(changed.end(), out_.editBottomLayout.begin(), out_.editBottomLayout.end());
    changed.push_back(out_.viewLayout);
    changed.push_back(out_.adsArea);
    for (auto& e : changed)
      if (e) out_.builtHeights.push_back({e, e->minHeight, e->preferredHeight});
  }

 private:
  // ---- pieces of every panel ----

  Label& label(GameObject& parent, std::string name, float size, Color color = kLightText, bool localised = false) {
    auto& o = addChild(parent, std::move(name));
    auto& l = o.addComponent<Label>();
    l.setFontSize(size);
    l.setColor(color);
    l.setWrap(true);
    // Long text may shrink to 60 percent of its size, so a 40-unit label goes down to 24 before it
    // no longer fits.
    l.setBestFit(true, size * 0.6f);
    // Labels left out of this list are those whose text is set while the game runs, such as
    // clocks, counters and questions.
    if (localised) out_.Txs.push_back(l);
    return l;
  }

  // A button with the ivory face and a caption localised by its own name (`captionKey`), or none.
  Button& button(GameObject& parent, std::string name, const std::string& captionKey, float minHeight = 0) {
    auto& o = addChild(parent, std::move(name));
    auto& face = o.addComponent<Image>();
    face.setSprite(screens::art::buttonFace());
    auto& b = o.addComponent<Button>();
    b.pressedTint = Color::rgba8(190, 176, 150);
    b.disabledTint = Color::rgba8(150, 150, 150, 110);
    // A flexible width of 1 makes the buttons of a row share its width. The minimum height can
    // stay 0 there because buttonRow sets the height; a button standing directly in a column has
    // to pass its own.
    element(o, minHeight, 1);
    // With an empty key the button gets no caption here, and the caller adds a picture, a caption
    // of its own or both.
    if (!captionKey.empty()) caption(o, captionKey, screens::art::kInk);
    out_.Bts.push_back(b);
    return b;
  }

  // A button's caption, inset from the button's edges (more on the left beside a picture).
  Label& caption(GameObject& button, const std::string& name, Color color, bool localised = true,
                 float size = kCaptionSize, float left = 12, float right = 12) {
    // The name serves both as the object's name and as the key of the localised text. Pass
    // `localised` as false when the text depends on the state of the game, so that the label stays
    // out of the list of localised ones.
    auto& l = label(button, name, size, color, localised);
    l.setBold(true);
    l.setWrap(false);  // one line, smaller when long
    inset(l.gameObject(), {left, 6}, {right, 6});
    return l;
  }

  // A picture at the left end of a button, `width` units wide.
  Image& sidePicture(GameObject& button, const std::string& name, platform::Sprite sprite, float left, float width,
                     float vertical) {
    auto& o = addChild(button, name);
    // Anchored to the whole left edge, so the picture follows the button's height while its width
    // stays fixed. With left 14, width 110 and vertical 12 in a row 140 high, its area runs from x
    // = 14 to 124 and is 116 high; the caption beside it starts at 130.
    o.rect().setAnchors({0, 0}, {0, 1});
    o.rect().setPivot({0, 0.5f});
    o.rect().setOffsetMin({left, vertical});
    o.rect().setOffsetMax({left + width, -vertical});
    return picture(o, std::move(sprite));
  }

  // A card over the board with its items in a column; `parent` places it (cardHolder).
  GameObject& card(GameObject& parent, std::string name, Vec2 offset = {0, 0}) {
    auto& o = addChild(parent, std::move(name));
    o.addComponent<Image>().setSprite(screens::art::panelFace());
    // CardsOverBoard finds this group on the card and takes the card's height from it, so a card
    // grows and shrinks with its visible items. The padding of 36 leaves 780 - 72 = 708 units of
    // width for them.
    auto& g = column(o, 22, TextAnchor::middleCenter);
    g.padding = {36, 36, 36, 36};
    // This component is what marks the object as a card: without it CardsOverBoard would leave the
    // object where it is.
    o.addComponent<CardPlacement>().offset = offset;
    return o;
  }

  // The "×" in a card's top-right corner, outside its column; the card's top leaves it room
  // unless the card opens with a centred title, which stands clear of the corner.
  Ref<Button> closeControl(GameObject& cardObject, std::string name, bool besideTitle = false) {
    auto& b = button(cardObject, std::move(name), "");
    // Without this the card's column would treat the control as one more item and overwrite the
    // corner position set below.
    b.gameObject().getComponent<LayoutElement>()->ignoreLayout = true;
    auto& r = b.gameObject().rect();
    r.setAnchors({1, 1}, {1, 1});
    // With the pivot in its own top-right corner, the anchored position is simply the gap to the
    // card's corner, 12 units each way.
    r.setPivot({1, 1});
    r.setSizeDelta({kCloseSize, kCloseSize});
    r.setAnchoredPosition({-kCloseInset, -kCloseInset});
    // The sign is the same in all languages, so this caption is not localised. The side insets are
    // 0 because the control is only 72 units wide.
    caption(b.gameObject(), b.gameObject().name() + "Tx", screens::art::kInk, false, 48, 0, 0).setText("\xC3\x97");
    // The object must come from card(), which adds the column read here. Its top padding rises
    // from 36 to 72 + 2 * 12 = 96, enough for the control and its inset on both sides. Taking the
    // larger value keeps a padding that is already bigger.
    auto* g = cardObject.getComponent<VerticalLayoutGroup>();
    if (!besideTitle) g->padding.top = std::max(g->padding.top, kCloseSize + 2 * kCloseInset);
    return b;
  }

  // A card behind a dimmed screen: nothing under it takes a touch while it shows.
  GameObject& modal(GameObject& parent, std::string name, GameObject*& cardOut) {
    // Returns the full-screen object, which is the one to show and hide, and hands the card inside
    // it back through `cardOut` for the caller to fill. The pointer doesn't own the card; the tree
    // does.
    auto& o = addChild(parent, std::move(name));
    o.rect().stretchToParent();
    o.addComponent<Image>().setColor(kDim);
    // The holder on the overlays arranges only its direct children, and this card is one level
    // deeper, so the modal needs its own.
    cardHolder(o);
    cardOut = &card(o, o.name() + "Card");
    o.setActive(false);
    return o;
  }

  // An object over the whole canvas that keeps its cards over the board.
  void cardHolder(GameObject& o) {
    auto& holder = o.addComponent<CardsOverBoard>();
    // boardPicture_ is null until buildBoard has run, so no card holder may be made before that.
    // The cards follow the picture itself, not the board area, and so stay over the board when the
    // split moves it.
    holder.centreOn = *boardPicture_;
    holder.cardWidth = kCardWidth;
  }

  GameObject& buttonRow(GameObject& parent, std::string name, float height) {
    auto& o = addChild(parent, std::move(name));
    row(o, 18);
    element(o, height);
    return o;
  }

  // ---- the screen ----

  void buildHeader(GameObject& header) {
    // ScreenSplit takes the header's height from this column: two rows of 96 and a gap of 8 come
    // to at least 200 units.
    column(header, 8);
    auto& top = addChild(header, "topBar");
    row(top, 16, TextAnchor::middleLeft);
    element(top, kTopBarHeight);
    auto& quit = button(top, "quitButton", "quitTx");
    auto* quitSize = quit.gameObject().getComponent<LayoutElement>();
    quitSize->preferredWidth = 210;
    // button() set this to 1. At 0 the quit button keeps its 210 units and the time beside it
    // takes the rest of the bar.
    quitSize->flexibleWidth = 0;
    out_.quitButton = quit;

    auto& timeInfo = addChild(top, "timeInfo");
    element(timeInfo, kTopBarHeight, 1);
    out_.timeInfo = timeInfo.ref();
    auto& total = label(timeInfo, "globalTime", kTextSize, kDimText);
    total.gameObject().rect().stretchToParent();
    total.setAlignment(TextAnchor::middleRight);
    out_.globalTime = total;

    auto& players = addChild(header, "playersRow");
    row(players, 14);
    element(players, kPlayersHeight);
    buildSide(addChild(players, "whiteInfo"), true);
    buildSide(addChild(players, "blackInfo"), false);
  }

  // One side's turn tokens (one per image set), move counter, clock and turn time.
  void buildSide(GameObject& side, bool white) {
    row(side, 12, white ? TextAnchor::middleLeft : TextAnchor::middleRight);
    // Both sides have the same flexible width, so each gets half of what is left in the row.
    element(side, kPlayersHeight, 1);
    const std::string colour = white ? "white" : "black";
    // Builds one token and returns its group, for switching between the image sets, with the
    // bright image on top, for fading. The faint copy belongs to the group itself and stays
    // visible while the bright one fades.
    auto token = [&](bool relief) -> std::pair<Ref<GameObject>, Ref<Image>> {
      auto& group = addChild(side, colour + "Turn" + (relief ? "3D" : "2D"));
      auto& e = element(group, kPlayersHeight - 10);
      e.preferredWidth = kPlayersHeight - 10;
      // A faint token marks the side while its own token is faded out.
      picture(group, screens::art::turnIndicator(white, relief)).setColor(Color::white().withAlpha(0.3f));
      auto& img = addChild(group, colour + "MoveImage" + (relief ? "3D" : "2D"));
      img.rect().stretchToParent();
      picture(img, screens::art::turnIndicator(white, relief));
      // The screen starts with the relief set, so the flat token begins hidden. The captured-piece
      // icons start from the same set.
      group.setActive(relief);
      return {group.ref(), img.getComponentRef<Image>()};
    };
    auto timerLabel = [&](const std::string& name, float size, Color color, float width) -> Label& {
      auto& l = label(side, name, size, color);
      l.setWrap(false);
      // Only sizes above 40 are bold: the counter and the clock at 50 are, the turn time at 32 is
      // not.
      l.setBold(size > kTextSize);
      l.setAlignment(white ? TextAnchor::middleLeft : TextAnchor::middleRight);
      // The width asked for does not depend on the text, so changing digits don't push the
      // neighbours about.
      element(l.gameObject(), 0).preferredWidth = width;
      return l;
    };
    // The token stands at the outer edge, so the black side is built from the middle outwards.
    if (white) {
      std::tie(out_.whiteTurn2D, out_.whiteMoveImage2D) = token(false);
      std::tie(out_.whiteTurn3D, out_.whiteMoveImage3D) = token(true);
      out_.counterWhite = timerLabel("counterWhite", 50, kLightText, 110);
      out_.timerWhite = timerLabel("timerWhite", 50, kLightText, 150);
      out_.timeWhite = timerLabel("timeWhite", 32, kDimText, 100);
    } else {
      out_.timeBlack = timerLabel("timeBlack", 32, kDimText, 100);
      out_.timerBlack = timerLabel("timerBlack", 50, kLightText, 150);
      out_.counterBlack = timerLabel("counterBlack", 50, kLightText, 110);
      std::tie(out_.blackTurn3D, out_.blackMoveImage3D) = token(true);
      std::tie(out_.blackTurn2D, out_.blackMoveImage2D) = token(false);
    }
    (white ? out_.counterWhite : out_.counterBlack)->setText("0");
    // What the number counts, in small letters beneath it; it shows and hides with the counter.
    auto& counter = (white ? out_.counterWhite : out_.counterBlack)->gameObject();
    auto& moves = label(counter, colour + "MovesTx", kCounterCaptionSize, kDimText, true);
    moves.setWrap(false);
    moves.setAlignment(white ? TextAnchor::lowerLeft : TextAnchor::lowerRight);
    // A strip along the bottom edge of the counter, as wide as the counter and 24 + 4 = 28 units
    // high. Being a child of the counter, it takes no place of its own in the row.
    moves.gameObject().rect().setAnchors({0, 0}, {1, 0});
    moves.gameObject().rect().setPivot({0.5f, 0});
    moves.gameObject().rect().setSizeDelta({0, kCounterCaptionSize + 4});
    moves.gameObject().rect().setAnchoredPosition({0, 0});
  }

  void buildBoard(GameObject& area) {
    // BoardFit gives each direct child of the area the same 900-unit square, centre and scale. The
    // picture, both sets of coordinates and the board therefore coincide without further placing,
    // and sizes inside them can be written in board units.
    area.addComponent<BoardFit>();
    boardPicture_ = &addChild(area, "boardPicture");
    picture(*boardPicture_, screens::art::boardPicture(), false);
    auto& backEdge = addChild(*boardPicture_, "boardBackEdge");
    // The strip hangs on the picture's top edge with its pivot at its own bottom. It is then
    // lowered by the overlap, so the overlap lies on the picture and the remaining
    // kBoardBackEdgeSquares squares of height stand above it. As a child of the picture it escapes
    // BoardFit, which would otherwise make it a full square.
    backEdge.rect().setAnchors({0, 1}, {1, 1});
    backEdge.rect().setPivot({0.5f, 0});
    backEdge.rect().setSizeDelta(
        {0, kSquareUnits * (screens::art::kBoardBackEdgeSquares + screens::art::kBoardBackEdgeOverlap)});
    backEdge.rect().setAnchoredPosition({0, -kSquareUnits * screens::art::kBoardBackEdgeOverlap});
    picture(backEdge, screens::art::boardBackEdge(), false);
    backEdge.setActive(false);
    out_.boardBackEdge = backEdge.ref();
    auto& wordsWhite = addChild(area, "wordsWhite");
    picture(wordsWhite, screens::art::coordinateLabels(true), false);
    auto& wordsBlack = addChild(area, "wordsBlack");
    picture(wordsBlack, screens::art::coordinateLabels(false), false);
    // Both sets of coordinates lie in the same place, so only one may show; the white one does at
    // the start.
    wordsBlack.setActive(false);
    out_.wordsWhite = wordsWhite.ref();
    out_.wordsBlack = wordsBlack.ref();

    auto& board = addChild(area, "board");
    out_.board = board.ref();
    // 8 * 100 = 800 of the board's 900 units; the other 100 belong to the frame.
    const float squares = 8 * kSquareUnits;
    auto& cells = addChild(board, "gridCells");
    cells.rect().setSizeDelta({squares, squares});
    auto& grid = cells.addComponent<platform::GridLayoutGroup>();
    grid.cellSize = {kSquareUnits, kSquareUnits};
    // Eight fixed columns make 64 cells wrap into eight rows, whatever the scale of the board.
    grid.constraint = platform::GridLayoutGroup::Constraint::fixedColumnCount;
    grid.constraintCount = 8;
    out_.gridCells = cells.getComponentRef<platform::GridLayoutGroup>();
    // As large as the cells and added after them, but without a layout group: what is put in here
    // is placed by position and can move freely between squares.
    auto& pawns = addChild(board, "gridPawns");
    pawns.rect().setSizeDelta({squares, squares});
    out_.gridPawns = pawns.ref();

    // A factory: each call creates a new object that is not yet in any tree and hands it to the
    // caller. It captures nothing, so it stays usable after the builder is gone. The tint starts
    // fully transparent.
    out_.frame = [] {
      auto o = GameObject::create("frame");
      o->rect().setSizeDelta({kSquareUnits, kSquareUnits});
      auto& tint = o->addComponent<Image>();
      tint.setColor(Color::white().withAlpha(0));
      return o;
    };
    out_.image = [] {
      auto o = GameObject::create("image");
      // Anchor and pivot are both the lower-left corner, so a position is just column and row
      // times 100: {300, 100} is the fourth column of the second row from the bottom.
      o->rect().setAnchors({0, 0}, {0, 0});
      o->rect().setPivot({0, 0});
      o->rect().setSizeDelta({kSquareUnits, kSquareUnits});
      // Touches pass through the piece to whatever lies under it.
      o->addComponent<Image>().setRaycastTarget(false);
      return o;
    };
    out_.targetDot = screens::art::targetDot();
    out_.targetRing = screens::art::targetRing();
    out_.hintFrame = screens::art::hintFrame();
    out_.images2D = screens::art::images2D();
    out_.images3D = screens::art::images3D();
  }

  void buildControls(GameObject& controls) {
    column(controls, 10, TextAnchor::middleCenter);
    // The order of the calls is the order on the screen from top to bottom. The button bar, the
    // eye button and the edit bar are separate items of the column, and hidden ones start
    // inactive.
    buildCapturedPieces(controls);

    auto& view = buttonRow(controls, "viewLayout", kViewRowHeight);
    out_.viewLayout = view.getComponentRef<LayoutElement>();
    // The captions of the two view buttons depend on the current view, so they are built empty and
    // not localised, and references to them are kept.
    auto& dim = button(view, "changeDimButton", "");
    out_.changeDimButton = dim;
    out_.dimenButtImg = sidePicture(dim.gameObject(), "dimenButtImg", screens::art::buttImg3D(), 14, 110, 12);
    out_.dimenText = caption(dim.gameObject(), "dimenText", screens::art::kInk, false, 44, 130);
    out_.buttImg2D = screens::art::buttImg2D();
    out_.buttImg3D = screens::art::buttImg3D();
    auto& turn = button(view, "changeViewButton", "");
    out_.changeViewButton = turn;
    out_.colorViewText = caption(turn.gameObject(), "colorViewText", screens::art::kInk, false);

    auto& bar = buttonRow(controls, "bottomAction", kBarHeight);
    // Two references to the same bar: the object, for showing and hiding it, and its layout
    // element, for changing its height.
    out_.bottomAction = bar.ref();
    out_.bottomActionLayout.push_back(bar.getComponentRef<LayoutElement>());
    out_.undoButton = button(bar, "undoButton", "undoTx");
    out_.redoButton = button(bar, "redoButton", "redoTx");
    out_.hintBt = button(bar, "hintBt", "hintTx");
    out_.boardButton = button(bar, "boardButton", "boardTx");
    out_.settingsButton = button(bar, "settingsButton", "settingsTx");

    auto& eye = button(controls, "eyeEnd", "", kBarHeight);
    out_.eyeEnd = eye;
    // The eye button shares the list of the button bar, so both get the same height in the compact
    // layout.
    out_.bottomActionLayout.push_back(eye.gameObject().getComponentRef<LayoutElement>());
    out_.eyeImage = sidePicture(eye.gameObject(), "eyeImage", screens::art::eyeOff(), 18, 94, 8);
    out_.eyeOn = screens::art::eyeOn();
    out_.eyeOff = screens::art::eyeOff();
    // The picture stands on the left only, but the text is inset by 120 on both sides, which keeps
    // it centred on the button. The picture ends at 18 + 94 = 112.
    out_.eyeStr = caption(eye.gameObject(), "eyeStr", screens::art::kInk, false, kCaptionSize, 120, 120);
    eye.gameObject().setActive(false);

    auto& edit = buttonRow(controls, "editBottom", kBarHeight);
    out_.editBottom = edit.ref();
    out_.editBottomLayout.push_back(edit.getComponentRef<LayoutElement>());
    out_.cancelEdit = button(edit, "cancelEdit", "cancelEditTx");
    out_.confirmEdit = button(edit, "confirmEdit", "confirmEditTx");
    edit.setActive(false);
    // applyCompactLayout reads this for the bars, and adds 30 for the view row: 90 and 120 units
    // in place of 110 and 140.
    out_.minHeightBottAct = kCompactBarHeight;

    auto& banner = addChild(controls, "banner");
    banner.setTag("ads");
    auto& e = element(banner, kBannerHeight);
    // The minimum and the preferred height are set together, and applyCompactLayout changes both;
    // changing one alone could leave the banner at the larger of the two.
    e.preferredHeight = kBannerHeight;
    out_.adsArea = banner.getComponentRef<LayoutElement>();
  }

  // Ten slots in counter order, each a palette touch area holding its icon, with the counters
  // beneath: white pieces lost on the left, black pieces lost on the right.
  void buildCapturedPieces(GameObject& controls) {
    auto& pieces = addChild(controls, "pieces");
    element(pieces, -1);  // one row or two, as the rows decide
    auto& rows = pieces.addComponent<CapturedPiecesRows>();
    rows.rowHeight = kPiecesHeight;
    rows.spacing = kIconSpacing;
    out_.pieces = pieces.ref();
    auto& icons = addChild(pieces, "piecesIcons");  // first child: its bottom offset follows the set
    // The lower 30 units are left for the counters and the upper 40 for the icons, which rise that
    // far above their slots. In a row 140 high the slots are 70 high and the pictures 110.
    inset(icons, {0, 30}, {0, 40});
    auto& numbers = addChild(pieces, "numbers");
    numbers.rect().setAnchors({0, 0}, {1, 0});
    numbers.rect().setPivot({0.5f, 0});
    numbers.rect().setSizeDelta({0, 30});
    out_.numbers = numbers.ref();
    const auto icon = screens::art::capturedPieceIcons(screens::art::images3D());
    for (int i = 0; i < 10; ++i) {
      auto& slot = addChild(icons, "pawnSlot" + std::to_string(i));
      element(slot, 0, 1);
      auto& shadow = slot.addComponent<Image>();
      shadow.setSprite(screens::art::buttonFace());
      shadow.setColor(Color::white().withAlpha(0.35f));
      shadow.setRaycastTarget(false);
      // The slot's background is built but switched off; the references in shadowsPawns serve to
      // turn it on.
      shadow.setEnabled(false);
      out_.shadowsPawns.push_back(slot.getComponentRef<Image>());
      auto& pic = addChild(slot, "palette" + std::to_string(i));
      inset(pic, {-10, 0}, {-10, -40});  // the relief pictures reach above their slots
      out_.pawnsRects[static_cast<size_t>(i)] = picture(pic, icon[static_cast<size_t>(i)]);

      const bool whiteLost = i < 5;
      // The black half runs backwards, so the two colours mirror each other: slots 0 to 4 are
      // white kinds 0 to 4, slots 5 to 9 are black kinds 4 to 0. Slot 7, for instance, counts
      // deadPawnsBlack[2]. Icons are stored by slot but counters by kind, so the two indices must
      // not be mixed.
      const int kind = whiteLost ? i : 9 - i;
      auto& count = label(numbers, std::string(whiteLost ? "deadPawnsWhite" : "deadPawnsBlack") + std::to_string(kind),
                          30, kLightText);
      count.setBold(true);
      count.setWrap(false);
      count.setText("0");
      element(count.gameObject(), 0, 1);
      (whiteLost ? out_.deadPawnsWhite : out_.deadPawnsBlack)[static_cast<size_t>(kind)] =
          count;
    }
  }

  // ---- panels ----

  void buildEngineNotice(GameObject& overlays) {
    // Offsets are in canvas units with y upwards, so this card stands 300 above the middle of the
    // board. CardsOverBoard pulls it back in if it would leave the screen.
    auto& notice = card(overlays, "engineNotice", {0, 300});
    auto& text = label(notice, "engineNoticeStr", kTextSize);
    element(text.gameObject(), 120);
    out_.engineNotice = notice.ref();
    out_.engineNoticeStr = text;
    out_.closeEngineNotice = closeControl(notice, "closeEngineNotice");
    notice.setActive(false);
  }

  // What is typed as a move and the legal moves it may still become; the board stays in sight.
  void buildMoveBox(GameObject& overlays) {
    // Well below the middle of the board, and moved up only as far as the window demands. The box
    // has no close control.
    auto& box = card(overlays, "moveBox", {0, -470});
    auto& title = label(box, "moveBoxTx", 34, kLightText, true);
    element(title.gameObject(), 44);
    auto& text = label(box, "moveBoxText", kTextSize);
    text.setBold(true);
    element(text.gameObject(), 60);
    auto& matches = label(box, "moveBoxMatches", 30);
    element(matches.gameObject(), 80);
    out_.moveBox = box.ref();
    out_.moveBoxText = text;
    out_.moveBoxMatches = matches;
    box.setActive(false);
  }

  void buildBoardButtons(GameObject& overlays) {
    auto& panel = card(overlays, "boardButtons");
    out_.boardButtons = panel.ref();
    out_.boardButtonsRect = panel.ref();
    out_.newGameBt = button(panel, "newGameBt", "newGameTx", kBarHeight);
    auto& cancel = button(panel, "cancelRequest", "cancelRequestTx", kBarHeight);
    out_.cancelRequest = cancel;
    // Hidden items take no room in the column, so the card is shorter until this button is shown.
    cancel.gameObject().setActive(false);
    out_.editButton = button(panel, "editButton", "editTx", kBarHeight);
    // The record's two buttons share a row, so the panel fits a landscape screen.
    auto& record = buttonRow(panel, "recordButtons", kBarHeight);
    out_.savePgn = button(record, "savePgn", "savePgnTx");
    out_.reviewBoardButton = button(record, "reviewBoardButton", "reviewTx");
    out_.drawButton = button(panel, "drawButton", "drawTx", kBarHeight);
    out_.resignButton = button(panel, "resignButton", "resignTx", kBarHeight);
    out_.closeBoardButtons = closeControl(panel, "closeBoardButtons");
    panel.setActive(false);
  }

  void buildSettings(GameObject& overlays) {
    auto& panel = card(overlays, "settingsObject");
    out_.settingsObject = panel.ref();
    out_.settingsObjectRect = panel.ref();
    auto& title = label(panel, "optionsTitleTx", 44, kLightText, true);
    title.setBold(true);
    element(title.gameObject(), 70);
    auto& holder = addChild(overlays, "GameOptions");  // always active, so the options load at start
    auto& options = holder.addComponent<settings::GameOptions>();
    options.showMovesToggle = toggle(panel, "showMovesToggle", "showMovesTx");
    options.showCheckToggle = toggle(panel, "showCheckToggle", "showCheckTx");
    options.showMovementsToggle = toggle(panel, "showMovementsToggle", "showMovementsTx");
    // The board turn after each move exists on the 3D screen only, which shows this row.
    options.rotateChessboardToggle = toggle(panel, "rotateChessboardToggle", "rotateChessboardTx");
    options.rotateChessboardToggle->gameObject().setActive(false);
    out_.gameOptions = holder.getComponentRef<settings::GameOptions>();
    // The card opens with a centred title, so the usual extra padding at the top is not needed.
    out_.closeSettings = closeControl(panel, "closeSettings", true);
    panel.setActive(false);
  }

  Ref<platform::Toggle> toggle(GameObject& parent, std::string name, const std::string& captionKey) {
    auto& o = addChild(parent, std::move(name));
    element(o, 96);
    row(o, 24, TextAnchor::middleLeft);
    // A transparent image draws nothing but still gives the row an area to touch, so a tap on the
    // text works as well as one on the box.
    o.addComponent<Image>().setColor(Color::white().withAlpha(0));  // the whole row takes the tap
    auto& t = o.addComponent<platform::Toggle>();
    auto& box = addChild(o, o.name() + "Box");
    element(box, 76).preferredWidth = 76;
    box.addComponent<Image>().setSprite(screens::art::toggleBox());
    box.getComponent<Image>()->setRaycastTarget(false);
    auto& tick = addChild(box, o.name() + "Tick");
    tick.rect().stretchToParent();
    picture(tick, screens::art::toggleTick());
    // The toggle itself sits on the row; the box and the tick are handed to it as the graphic to
    // tint and the mark to show.
    t.setTargetGraphic(&box);
    t.setCheckmark(&tick);
    auto& text = label(o, captionKey, kTextSize, kLightText, true);
    text.setAlignment(TextAnchor::middleLeft);
    element(text.gameObject(), 0, 1);
    return o.getComponentRef<platform::Toggle>();
  }

  void buildEndPanel(GameObject& overlays) {
    auto& panel = card(overlays, "endCanvas", {0, 60});
    out_.endCanvas = panel.ref();
    auto& event = label(panel, "eventStr", 60);
    event.setBold(true);
    element(event.gameObject(), 90);
    out_.eventStr = event;
    auto& cause = label(panel, "causeStr", kTextSize, kDimText);
    element(cause.gameObject(), 70);
    out_.causeStr = cause;
    auto& wait = label(panel, "waitTx", kCaptionSize, kDimText, true);
    element(wait.gameObject(), 60);
    // Shown only on demand; while hidden it leaves no gap between the cause and the buttons.
    wait.gameObject().setActive(false);
    out_.waitTx = wait;
    auto& buttons = buttonRow(panel, "endButtons", kBarHeight);
    out_.endNewGame = button(buttons, "endNewGame", "endNewGameTx");
    out_.endUndo = button(buttons, "endUndo", "endUndoTx");
    out_.endQuitButton = button(buttons, "endQuitButton", "endQuitTx");
    out_.reviewButton = button(buttons, "reviewButton", "reviewTx");
    out_.closeEndCanvas = closeControl(panel, "closeEndCanvas");
    panel.setActive(false);
  }

  void buildAdvancedForm(GameObject& overlays) {
    auto& panel = card(overlays, "advancedForm", {0, 60});
    out_.advancedForm = panel.ref();
    auto& text = label(panel, "complimentsStr", 48);
    text.setBold(true);
    element(text.gameObject(), 150);
    out_.complimentsStr = text;
    out_.greatAdvanced = button(panel, "greatAdvanced", "greatAdvancedTx", kBarHeight);
    out_.closeAdvancedForm = closeControl(panel, "closeAdvancedForm");
    panel.setActive(false);
  }

  // Knight, bishop, rook, queen, as the pictures of both panels are ordered.
  PromotionPanel buildPromotionPanel(GameObject& overlays, const std::string& name, bool relief) {
    GameObject* cardObject = nullptr;
    auto& panel = modal(overlays, name, cardObject);
    auto& title = label(*cardObject, "promotionTx", 44, kLightText, true);
    title.setBold(true);
    element(title.gameObject(), 70);
    // The relief pictures are taller than the flat tiles, so their row gets 260 units instead of
    // 170.
    auto& buttons = buttonRow(*cardObject, name + "Buttons", relief ? 260 : 170);
    PromotionPanel result;
    result.panel = panel.ref();
    // Maps the loop index to the named fields, in the same order as `letters`, promotionPictures2D
    // and kPromotionCodes. A change of order has to be made in all of them, or a button would show
    // one piece and stand for another.
    Ref<Button>* slots[4] = {&result.promote_n, &result.promote_b, &result.promote_r, &result.promote_q};
    const char* letters = "nbrq";
    for (int i = 0; i < 4; ++i) {
      auto& b = button(buttons, std::string("promote_") + letters[i], "");
      *slots[i] = b;
      if (!relief) {
        // The flat pictures are tiles of their own.
        auto* face = b.gameObject().getComponent<Image>();
        face->setSprite(screens::art::promotionPictures2D()[static_cast<size_t>(i)]);
        face->setPreserveAspect(true);
        // The flat button's own face has become the picture, so it needs no child image and adds
        // nothing to promoImages3D.
        continue;
      }
      auto& pic = addChild(b.gameObject(), name + "Picture" + std::to_string(i));
      inset(pic, {10, 10}, {10, 10});
      // The relief pictures come from the full set of pieces, which is indexed by piece code and
      // not by position in the panel.
      const int code = screens::art::kPromotionCodes[i];
      out_.promoImages3D[static_cast<size_t>(i)] =
          picture(pic, screens::art::images3D()[static_cast<size_t>(code)]);
    }
    return result;
  }

  void buildConfirmation(GameObject& overlays) {
    GameObject* cardObject = nullptr;
    auto& dialog = modal(overlays, "conferma", cardObject);
    out_.conferma = dialog.ref();
    // One dialog serves different questions, so this text is not localised here but filled in
    // through confermaStr.
    auto& question = label(*cardObject, "confermaStr", 44);
    element(question.gameObject(), 170);
    out_.confermaStr = question;
    auto& buttons = buttonRow(*cardObject, "confermaButtons", kBarHeight);
    out_.yesButton = button(buttons, "yesButton", "yesTx");
    out_.cancelButton = button(buttons, "cancelButton", "cancelTx");
  }

  // Over everything else: nothing on the screen is of use once the link is gone.
  void buildDisconnection(GameObject& overlays) {
    GameObject* cardObject = nullptr;
    auto& notice = modal(overlays, "disconnection", cardObject);
    out_.disconnection = notice.ref();
    auto& text = label(*cardObject, "disconnectionTx", 44, kLightText, true);
    element(text.gameObject(), 170);
    out_.disconnectionOk = button(*cardObject, "disconnectionOk", "disconnectionOkTx", kBarHeight);
  }

  // Puts a button and its caption in separate lists, so both can be changed together. The caption
  // is found as a direct child with a Label, which is where button() puts it.
  void noWireless(Button& b) {
    out_.buttonsNoWireless.push_back(b);
    for (const auto& child : b.gameObject().children())
      if (auto* caption = child->getComponent<Label>()) out_.textsNoWireless.push_back(*caption);
  }

  ScenaLayout& out_;
  GameObject* boardPicture_ = nullptr;  // the cards stand over it
};

}  // namespace

ScenaLayout buildScenaLayout(platform::Scene& scene) {
  ScenaLayout layout;
  // The builder lives for this line only. What remains is the tree, owned by the scene, and the
  // references to it in the returned layout.
  Builder(layout).build(scene);
  return layout;
}

float screenAspect() {
  const Vec2 size = platform::screen::size();
  // A window without height counts as square, which avoids a division by zero.
  return size.y > 0 ? size.x / size.y : 1.0f;
}

// Both bounds are exclusive: at exactly kCompactAspect or kLandscapeAspect the pieces still show.
bool capturedPiecesStepAside(float aspect) { return aspect > kCompactAspect && aspect < kLandscapeAspect; }

// The layout is const, but the objects its references point to are changed. Fixed values are
// written rather than differences, so repeated calls do no harm, and parts that are absent are
// skipped. It also has to run again when the window's shape changes, since the captured pieces
// depend on the aspect at the time of the call.
void applyCompactLayout(const ScenaLayout& layout) {
  // A landscape window has the column beside the board for them; a wide portrait one has no
  // room left under a board of a fair size.
  if (layout.pieces) layout.pieces->setActive(!capturedPiecesStepAside(screenAspect()));
  if (layout.timeInfo) layout.timeInfo->setActive(true);
  for (const auto& list : {&layout.bottomActionLayout, &layout.editBottomLayout})
    for (const auto& e : *list)
      if (e) e->minHeight = layout.minHeightBottAct;
  if (layout.viewLayout) layout.viewLayout->minHeight = layout.minHeightBottAct + 30;
  if (layout.adsArea) {
    layout.adsArea->preferredHeight = kCompactBannerHeight;
    layout.adsArea->minHeight = kCompactBannerHeight;
  }
  // The heights above are plain fields, so writing them tells nobody; this asks for a new layout
  // pass.
  platform::layout::markDirty();
}

void setCompactLayout(const ScenaLayout& layout, bool compact) {
  if (compact) return applyCompactLayout(layout);
  // Outside the compact layout the captured pieces show whatever the aspect is.
  if (layout.pieces) layout.pieces->setActive(true);
  if (layout.timeInfo) layout.timeInfo->setActive(true);
  // Puts back the values recorded at the end of the build, not those from before the last compact
  // call, so switching to and fro cannot make the heights drift.
  for (const auto& built : layout.builtHeights)
    if (built.element) {
      built.element->minHeight = built.minHeight;
      built.element->preferredHeight = built.preferredHeight;
    }
  platform::layout::markDirty();
}

void setBannerInLayout(const ScenaLayout& layout, bool inLayout) {
  if (!layout.adsArea) return;
  // Out of the layout the banner takes no room and the controls close up, but the object stays
  // active and keeps its heights for when it returns.
  layout.adsArea->ignoreLayout = !inLayout;
  platform::layout::markDirty();
}

}  // namespace screens::game
