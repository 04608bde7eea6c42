// The game screen's layout on the headless host: every named object there and wired into the
// struct, nothing overlapping at the window sizes that matter, the width rules, and pieces on
// their squares from both sides, through a turn of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "scena_dressing.h"
#include "screens/game/scena_arrangement.h"
#include "screens/game/scena_layout.h"
#include "screens/game/scena_scene.h"
#include "settings/game_options.h"
#include "settings/lang.h"

namespace {

using platform::GameObject;
using platform::Rect;
using platform::Vec2;

// Builds the layout alone, without its controller, so the tests apply texts, pieces and width
// rules themselves through the qvtest helpers. The struct is filled only by the builder that
// open() registers; a test that registers another builder leaves it empty and has to look objects
// up by name.
class ScenaLayoutTest : public ::testing::Test {
 protected:
  void open(int width, int height) {
    platform::log::setEcho(false);
    platform::prefs::reset();
    const bool wide = width > height;
    // The backend always gets the shorter side as its width. For 1280 by 720 it starts as 720 by
    // 1280, and the landscape request below turns it; a square window counts as tall.
    backend = std::make_unique<platform::headless::HeadlessBackend>(std::min(width, height), std::max(width, height));
    runtime = std::make_unique<platform::Runtime>(*backend);
    // The builder captures this and fills the struct while the scene loads, so layout must not be
    // read before loadSceneNow() has succeeded.
    platform::scenes::registerBuilder("scena", [this](platform::Scene& s) { layout = screens::game::buildScenaLayout(s); });
    ASSERT_TRUE(runtime->loadSceneNow("scena"));
    platform::screen::requestOrientation(wide ? platform::Orientation::landscape : platform::Orientation::portrait);
    runtime->frame();
    ASSERT_EQ(platform::screen::size(), Vec2(width, height));
  }
  void TearDown() override {
    // The runtime holds a reference to the backend and therefore has to be destroyed before it.
    runtime.reset();
    backend.reset();
  }
  GameObject* find(const std::string& name) const { return runtime->find(name); }

  std::unique_ptr<platform::headless::HeadlessBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
  screens::game::ScenaLayout layout;
};

// The bounding box of an object in canvas units.
Rect box(const GameObject& o) {
  // Taking the smallest and largest of all four corners keeps width and height positive for an
  // object that is turned by 180 degrees, as the board and its pieces are in black's view.
  Vec2 c[4];
  o.rect().canvasCorners(c);
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Gives the shared area in square canvas units, and 0 for boxes that are apart or just touch. With
// {0, 0, 10, 10} and {8, 5, 10, 10} the shared part is 2 by 5, so the result is 10. Both sides are
// tested before multiplying, because two negative ones would give a positive area.
float overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// What an image draws: a picture keeping its aspect stands centred in its rectangle.
Rect drawnBox(const GameObject& o) {
  Rect r = box(o);
  const auto* image = o.getComponent<platform::Image>();
  // Anything that is not a picture keeping its aspect fills its whole rectangle. The height test
  // also protects the division below from zero.
  if (!image || !image->preserveAspect() || !image->sprite() || image->sprite()->height <= 0) return r;
  const float aspect = static_cast<float>(image->sprite()->width) / static_cast<float>(image->sprite()->height);
  // The rectangle is wider than the picture, so the height decides and the spare width is split
  // between the sides. A square picture in a 300 by 100 rectangle is drawn 100 wide, starting 100
  // from the left edge.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  // Here the width decides, and the spare height is split between top and bottom.
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// The walk starts at the parent of b, so an object is not its own ancestor.
bool isAncestor(const GameObject* a, const GameObject* b) {
  for (auto* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// What a player sees as separate things on the screen: buttons and toggles whole, labels with
// text, pictures outside buttons; the board counts as one thing.
void collectVisible(GameObject& o, std::vector<GameObject*>& out) {
  // An inactive object hides everything below it, so its whole branch is skipped.
  if (!o.activeSelf()) return;
  // The cells and pieces lie over the board on purpose, so the picture stands for all of them and
  // the walk goes no deeper.
  if (o.name() == "boardArea") {
    out.push_back(o.find("boardPicture"));
    return;
  }
  // Returning here keeps a button's caption and icon from being counted beside the button itself.
  if (o.getComponent<platform::Selectable>()) {
    out.push_back(&o);
    return;
  }
  // Labels and pictures do not end the walk, so a picture and the label inside it are both listed.
  // The overlap check has to leave out such ancestor pairs.
  if (auto* l = o.getComponent<platform::Label>(); l && !l->text().empty()) out.push_back(&o);
  // A picture with zero alpha is not seen and does not count; dress() hides black's move marks in
  // just that way.
  if (auto* i = o.getComponent<platform::Image>(); i && i->enabled() && i->sprite() && i->color().a > 0)
    out.push_back(&o);
  for (auto& c : o.children()) collectVisible(*c, out);
}

// ---- names ----

TEST_F(ScenaLayoutTest, EveryNamedObjectIsThereAndInTheStruct) {
  open(540, 960);
  // Pairs each wired component with the name its object must carry. The name is not always that of
  // the member: adsArea sits on "banner" and gameOptions on "GameOptions". A component newly added
  // to the struct is checked only once it is listed here.
  const std::pair<platform::Component*, const char*> wired[] = {
      {layout.hintBt.get(), "hintBt"},           {layout.newGameBt.get(), "newGameBt"},
      {layout.cancelRequest.get(), "cancelRequest"}, {layout.quitButton.get(), "quitButton"},
      {layout.boardButton.get(), "boardButton"}, {layout.settingsButton.get(), "settingsButton"},
      {layout.undoButton.get(), "undoButton"},   {layout.redoButton.get(), "redoButton"},
      {layout.changeDimButton.get(), "changeDimButton"}, {layout.changeViewButton.get(), "changeViewButton"},
      {layout.editButton.get(), "editButton"},   {layout.yesButton.get(), "yesButton"},
      {layout.cancelButton.get(), "cancelButton"}, {layout.endNewGame.get(), "endNewGame"},
      {layout.endUndo.get(), "endUndo"},         {layout.endQuitButton.get(), "endQuitButton"},
      {layout.eyeEnd.get(), "eyeEnd"},           {layout.greatAdvanced.get(), "greatAdvanced"},
      {layout.cancelEdit.get(), "cancelEdit"},   {layout.confirmEdit.get(), "confirmEdit"},
      {layout.confermaStr.get(), "confermaStr"}, {layout.eventStr.get(), "eventStr"},
      {layout.causeStr.get(), "causeStr"},       {layout.waitTx.get(), "waitTx"},
      {layout.complimentsStr.get(), "complimentsStr"}, {layout.eyeStr.get(), "eyeStr"},
      {layout.eyeImage.get(), "eyeImage"},       {layout.dimenText.get(), "dimenText"},
      {layout.dimenButtImg.get(), "dimenButtImg"}, {layout.colorViewText.get(), "colorViewText"},
      {layout.globalTime.get(), "globalTime"},   {layout.timerWhite.get(), "timerWhite"},
      {layout.timerBlack.get(), "timerBlack"},   {layout.timeWhite.get(), "timeWhite"},
      {layout.timeBlack.get(), "timeBlack"},     {layout.counterWhite.get(), "counterWhite"},
      {layout.counterBlack.get(), "counterBlack"}, {layout.whiteMoveImage2D.get(), "whiteMoveImage2D"},
      {layout.blackMoveImage2D.get(), "blackMoveImage2D"}, {layout.whiteMoveImage3D.get(), "whiteMoveImage3D"},
      {layout.blackMoveImage3D.get(), "blackMoveImage3D"}, {layout.gridCells.get(), "gridCells"},
      {layout.gameOptions.get(), "GameOptions"}, {layout.engineNoticeStr.get(), "engineNoticeStr"},
      {layout.adsArea.get(), "banner"},
  };
  for (auto [component, name] : wired) {
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(component->gameObject().name(), name);
    // A lookup by name must end at the wired object, which fails if another object of the same
    // name is found before it.
    EXPECT_EQ(find(name), &component->gameObject()) << name << " is not the first object of its name";
  }
  // For these objects only the name is compared, not whether a lookup finds them first.
  const std::pair<GameObject*, const char*> objects[] = {
      {layout.canvas.get(), "Canvas"},           {layout.mainCamera.get(), "Main Camera"},
      {layout.board.get(), "board"},             {layout.gridPawns.get(), "gridPawns"},
      {layout.wordsWhite.get(), "wordsWhite"},   {layout.wordsBlack.get(), "wordsBlack"},
      {layout.pieces.get(), "pieces"},           {layout.numbers.get(), "numbers"},
      {layout.whiteTurn2D.get(), "whiteTurn2D"}, {layout.blackTurn2D.get(), "blackTurn2D"},
      {layout.whiteTurn3D.get(), "whiteTurn3D"}, {layout.blackTurn3D.get(), "blackTurn3D"},
      {layout.timeInfo.get(), "timeInfo"},       {layout.bottomAction.get(), "bottomAction"},
      {layout.boardButtons.get(), "boardButtons"}, {layout.settingsObject.get(), "settingsObject"},
      {layout.editBottom.get(), "editBottom"},   {layout.conferma.get(), "conferma"},
      {layout.endCanvas.get(), "endCanvas"},     {layout.advancedForm.get(), "advancedForm"},
      {layout.engineNotice.get(), "engineNotice"}, {layout.promozione2D.panel.get(), "promozione2D"},
      {layout.promozione3D.panel.get(), "promozione3D"},
  };
  for (auto [object, name] : objects) {
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->name(), name);
  }
  // turnBoard() rotates only the board object, and the pieces follow because their grid is its
  // child.
  EXPECT_EQ(layout.gridPawns->parent(), layout.board.get());
  EXPECT_EQ(layout.boardButtonsRect.get(), layout.boardButtons.get());
  EXPECT_EQ(layout.settingsObjectRect.get(), layout.settingsObject.get());
  EXPECT_EQ(layout.viewLayout->gameObject().name(), "viewLayout");

  // Both promotion panels have the four buttons, the relief one its four pictures.
  for (const auto* panel : {&layout.promozione2D, &layout.promozione3D}) {
    // Both panels use the same four button names, so the search below runs inside each panel; a
    // search of the whole scene could return the other panel's button.
    const std::pair<const platform::Ref<platform::Button>*, const char*> buttons[] = {
        {&panel->promote_q, "promote_q"}, {&panel->promote_r, "promote_r"},
        {&panel->promote_b, "promote_b"}, {&panel->promote_n, "promote_n"}};
    for (auto [b, name] : buttons) {
      ASSERT_TRUE(*b) << name;
      EXPECT_EQ((*b)->gameObject().name(), name);
      EXPECT_EQ(panel->panel->find(name), &(*b)->gameObject());
    }
  }
  for (auto& p : layout.promoImages3D) EXPECT_TRUE(isAncestor(layout.promozione3D.panel.get(), &p->gameObject()));

  // The captured-piece icons, their palette areas, counters and shadows.
  std::set<GameObject*> slots;
  // Collecting the parents in a set shows that no two icons share a slot: ten icons have to give
  // ten different parents.
  for (auto& icon : layout.pawnsRects) {
    ASSERT_TRUE(icon);
    slots.insert(icon->gameObject().parent());
  }
  EXPECT_EQ(slots.size(), 10u);
  // dress() moves the bottom edge of the first child of pieces, so that child has to be the one
  // that holds the icon slots.
  EXPECT_EQ(layout.pieces->child(0), layout.pawnsRects[0]->gameObject().parent()->parent());
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(layout.deadPawnsWhite[static_cast<size_t>(k)]->gameObject().name(), "deadPawnsWhite" + std::to_string(k));
    EXPECT_EQ(layout.deadPawnsBlack[static_cast<size_t>(k)]->gameObject().name(), "deadPawnsBlack" + std::to_string(k));
  }
  EXPECT_EQ(layout.shadowsPawns.size(), 10u);
  // Exactly one object carries the tag, and it must be the same one the struct holds as adsArea.
  EXPECT_EQ(runtime->scene()->findWithTag("ads").size(), 1u);
  EXPECT_EQ(runtime->scene()->findWithTag("ads").front()->getComponent<platform::LayoutElement>(), layout.adsArea.get());

  // Only cells may have two-character names; none exist before the controller makes them.
  std::vector<GameObject*> all;
  // A std::function is used because the lambda calls itself. Unlike collectVisible(), it also
  // enters inactive objects, so closed dialogs and panels are checked too.
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    all.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  walk(runtime->scene()->root());
  for (auto* o : all) EXPECT_NE(o->name().size(), 2u) << o->name();

  // Every button clicks; every localised label has a text in each language.
  std::set<const platform::Button*> clicking;
  for (auto& b : layout.Bts) clicking.insert(b.get());
  for (auto* o : all) {
    auto* b = o->getComponent<platform::Button>();
    // An object without a button passes; one with a button has to be in the set built from Bts.
    EXPECT_TRUE(!b || clicking.count(b)) << o->name() << " is not in Bts";
  }
  // The name of a label's object is also the key of its text. The loop leaves the last language
  // set.
  for (const auto& language : settings::Lang::langs) {
    settings::Lang::setLanguage(language);
    for (auto& t : layout.Txs)
      EXPECT_FALSE(settings::Lang::getString(t->gameObject().name()).empty()) << language << " " << t->gameObject().name();
  }
}

// ---- fitting the screen ----

// Every visible thing inside the screen and on no other; buttons big enough to hit.
void expectNothingOverlaps(GameObject& screen, const char* when = "") {
  // Boxes are measured in canvas units, while the size of a button matters in pixels, so both
  // measures are needed. At a scale of 0.5, a button 80 units high is 40 pixels high and just
  // passes.
  const Vec2 units = platform::Canvas::sizeInUnits(platform::screen::size());
  const float pixels = platform::Canvas::scaleFactor(platform::screen::size());
  std::vector<GameObject*> things;
  collectVisible(screen, things);
  // Without a least number of things, an empty or hidden screen would pass because there is
  // nothing to compare.
  ASSERT_GE(things.size(), 14u);
  for (auto* a : things) {
    // The drawn part is used rather than the rectangle, so the empty margins around a picture that
    // keeps its aspect cannot count as an overlap or as off the screen. Half a unit is allowed for
    // rounding.
    const Rect r = drawnBox(*a);
    EXPECT_GE(r.x, -0.5f) << when << " " << a->name();
    EXPECT_GE(r.y, -0.5f) << when << " " << a->name();
    EXPECT_LE(r.x + r.width, units.x + 0.5f) << when << " " << a->name();
    EXPECT_LE(r.y + r.height, units.y + 0.5f) << when << " " << a->name();
    if (a->getComponent<platform::Button>()) {
      EXPECT_GE(std::min(r.width, r.height) * pixels, 40.0f) << when << " " << a->name() << " is too small to hit";
    }
    for (auto* b : things) {
      // Comparing the pointers takes each pair once and never an object with itself. An object may
      // lie over its own ancestor, so those pairs are left out.
      if (a < b && !isAncestor(a, b) && !isAncestor(b, a)) {
        // Less than one square unit passes, so neighbours may touch along an edge.
        EXPECT_LT(overlap(r, drawnBox(*b)), 1.0f) << when << " " << a->name() << " overlaps " << b->name() << " "
                                                  << r.x << "," << r.y << " " << r.width << "x" << r.height << " / "
                                                  << drawnBox(*b).x << "," << drawnBox(*b).y << " "
                                                  << drawnBox(*b).width << "x" << drawnBox(*b).height;
      }
    }
  }
}

// A window size with the outcome expected there. With compact, the captured pieces and the time
// panel are hidden; with bannerOut, the layout ignores the banner area.
struct Size {
  int width, height;
  bool compact, bannerOut;
  bool widenedLater = false;  // the rules left out: the layout as built, in a wide window
};
// GoogleTest finds this function by its name and signature and uses it to show the parameter. The
// added words tell the two 1280 by 720 entries apart.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height << (s.widenedLater ? " widened later" : ""); }

class ScenaFits : public ScenaLayoutTest, public ::testing::WithParamInterface<std::tuple<Size, bool>> {};

TEST_P(ScenaFits, NothingOverlapsAndEverythingIsOnScreen) {
  const auto [size, threeDim] = GetParam();
  open(size.width, size.height);
  EXPECT_NEAR(screens::game::screenAspect(), static_cast<float>(size.width) / static_cast<float>(size.height), 1e-4);
  // Leaving the rules out keeps the panels and the banner area in a wide window, so that entry
  // expects false for both.
  if (!size.widenedLater) qvtest::applyWidthRules(layout);
  EXPECT_EQ(layout.pieces->activeSelf(), !size.compact);
  EXPECT_EQ(layout.timeInfo->activeSelf(), !size.compact);
  EXPECT_EQ(layout.adsArea->ignoreLayout, size.bannerOut);
  qvtest::dress(layout, threeDim);
  // A long match in the move list, the last move marked: its rows must fit too.
  core::MoveListContent moves;
  // Long move texts make wide rows. The 41 half-moves are counted from 1, so a mark of 41 is the
  // last one and its label is "san41".
  for (int i = 0; i < 41; ++i) moves.san.push_back(i % 2 ? "Nxf7+" : "exd8=Q#");
  moves.markedPly = 41;
  moves.title = "Moves";
  layout.moveList->show(moves);
  runtime->frame();
  runtime->frame();
  // A stacked list stays out where the board would get small.
  if (find("moveList")->activeSelf()) {
    ASSERT_GT(layout.moveList->rowCount(), 0u);
    EXPECT_NE(find("san41"), nullptr) << "the marked move is in view";
    // A list that is shown must have room for at least one row.
    EXPECT_GE(box(*find("moveList")).height, screens::game::moveListHeight(1) - 0.5f);
  } else {
    // The list may be hidden in a tall window or in the layout as built, but not in a compact
    // window wider than it is high. So 700 by 900 may do without it, and 1024 by 768 may not.
    EXPECT_FALSE(size.compact && size.width > size.height && !size.widenedLater) << "a wide screen has room for the list";
  }

  expectNothingOverlaps(*find("screen"));
  const Vec2 units = platform::Canvas::sizeInUnits(platform::screen::size());
  // The whole board, and not a small one.
  const Rect board = box(*find("boardPicture"));
  EXPECT_GE(std::min(board.width, board.height), 0.6f * std::min(units.x, units.y));

  // A card stays on screen and inside it its items.
  for (const char* name : {"conferma", "endCanvas", "settingsObject", "boardButtons", "promozione3D"}) {
    // The cards are opened one at a time and closed again at the end of the loop, so each is
    // measured without the others.
    find(name)->setActive(true);
    runtime->frame();
    // A dialog dims the screen behind its card.
    GameObject* card = find(name)->getComponent<screens::game::CardPlacement>() ? find(name) : find(name)->child(0);
    const Rect c = box(*card);
    // Centred over the board from its first frame, or moved in just enough to stay on screen.
    const float centredX = board.center().x - c.width / 2;
    // With the board's centre at 300, a card 400 wide starts at 100 and can stay centred if the
    // canvas is at least 500 wide. With the centre at 150 it would start at -50, so it has to
    // touch one edge of the screen instead.
    if (centredX >= 0 && centredX + c.width <= units.x)
      EXPECT_NEAR(c.center().x, board.center().x, 0.5f) << name << " stands over the board from its first frame";
    else
      EXPECT_NEAR(std::min(std::abs(c.x), std::abs(units.x - c.x - c.width)), 0, 0.5f) << name << " at the screen's edge";
    // A card whose layout had collapsed would pass the edge checks below, so a least height is
    // asked for.
    EXPECT_GT(c.height, 100) << name;
    EXPECT_GE(c.x, 0) << name;
    EXPECT_LE(c.x + c.width, units.x) << name;
    EXPECT_GE(c.y, 0) << name;
    EXPECT_LE(c.y + c.height, units.y) << name;
    std::vector<GameObject*> items;
    // The walk starts at the children, so the card's own background is not among the items.
    for (auto& child : card->children()) collectVisible(*child, items);
    for (auto* i : items) {
      const Rect r = drawnBox(*i);
      EXPECT_GE(r.x, c.x - 0.5f) << name << "/" << i->name();
      EXPECT_LE(r.x + r.width, c.x + c.width + 0.5f) << name << "/" << i->name();
      EXPECT_GE(r.y, c.y - 0.5f) << name << "/" << i->name();
      EXPECT_LE(r.y + r.height, c.y + c.height + 0.5f) << name << "/" << i->name();
    }
    find(name)->setActive(false);
  }
}

// Eight sizes, each with the flat and the relief set, make sixteen cases. They lie on both sides
// of the two limits: 540 / 960 = 0.5625 keeps the banner area and 400 / 700 = 0.571 loses it,
// while 700 / 900 = 0.78 is compact as well. Changing either limit may change the flags expected
// here.
INSTANTIATE_TEST_SUITE_P(Sizes, ScenaFits,
                         ::testing::Combine(::testing::Values(Size{400, 700, false, true}, Size{540, 960, false, false},
                                                              Size{1080, 1920, false, false}, Size{1280, 720, true, true},
                                                              Size{700, 900, true, true}, Size{1024, 768, true, true},
                                                              Size{1920, 1080, true, true},
                                                              Size{1280, 720, false, false, true}),
                                            ::testing::Bool()));

// The screen with its controller follows the window across both width rules and back: the
// compact layout and the banner area switch, and the heights come back as built.
TEST_F(ScenaLayoutTest, TheWidthRulesFollowTheWindowThroughResizes) {
  // open() is not used, because this test needs the builder with the controller, which applies the
  // width rules itself. The fixture's layout struct stays empty, so everything is found by name.
  platform::log::setEcho(false);
  platform::prefs::reset();
  backend = std::make_unique<platform::headless::HeadlessBackend>(540, 960);
  runtime = std::make_unique<platform::Runtime>(*backend);
  platform::scenes::registerBuilder("scena", screens::game::buildScena);
  ASSERT_TRUE(runtime->loadSceneNow("scena"));
  runtime->frame();
  auto* view = find("viewLayout")->getComponent<platform::LayoutElement>();
  auto* banner = find("banner")->getComponent<platform::LayoutElement>();
  // Read at 540 by 960, where neither rule applies, so these are the heights as built that later
  // windows are compared with.
  const float viewHeight = view->minHeight, bannerHeight = banner->preferredHeight;
  struct Window {
    int width, height;
    bool compact, bannerOut;
  };
  // The order switches the rules on and off together and separately: both on, both off, banner out
  // alone at 576 / 960 = 0.6, both on again, then compact off with the banner still out, and at
  // last both off.
  const Window windows[] = {{1280, 720, true, true}, {540, 960, false, false}, {576, 960, false, true},
                            {700, 900, true, true},  {400, 700, false, true},  {1080, 1920, false, false}};
  for (const auto& w : windows) {
    const std::string when = std::to_string(w.width) + "x" + std::to_string(w.height);
    SCOPED_TRACE(when);
    backend->resizeByUser(w.width, w.height);
    runtime->frame();
    runtime->frame();
    ASSERT_EQ(platform::screen::size(), Vec2(w.width, w.height)) << "the window keeps its size";
    EXPECT_EQ(find("pieces")->activeSelf(), !w.compact);
    EXPECT_EQ(find("timeInfo")->activeSelf(), !w.compact);
    EXPECT_EQ(banner->ignoreLayout, w.bannerOut);
    // The compact layout gives the banner area a height of 105, and leaving it must bring back the
    // height recorded at the start.
    EXPECT_EQ(banner->preferredHeight, w.compact ? 105 : bannerHeight);
    if (!w.compact) {
      EXPECT_EQ(view->minHeight, viewHeight) << "back as built";
    }
    // The window's size goes into each message, since one test walks through six windows.
    expectNothingOverlaps(*find("screen"), when.c_str());
    const Vec2 units = platform::Canvas::sizeInUnits(platform::screen::size());
    const Rect board = box(*find("boardPicture"));
    EXPECT_GE(std::min(board.width, board.height), 0.6f * std::min(units.x, units.y));
  }
}

// ---- pieces on their squares ----

class ScenaPieces : public ScenaLayoutTest, public ::testing::WithParamInterface<bool> {};

// Every piece's base square is the cell of its square: the piece's bottom edge on screen and its
// width are the cell's, for the flat and the relief set.
void expectOnSquares(const qvtest::Dressed& d, bool threeDim, const char* when) {
  ASSERT_EQ(d.pieces.size(), 32u);
  // dress() made the pieces in this same order, from riga 7 down and col 0 up, and gave empty
  // squares no piece. The id therefore moves on only after the test for an empty square.
  size_t id = 0;
  for (int riga = 7; riga >= 0; --riga)
    for (int col = 0; col < 8; ++col) {
      if (qvtest::kStartPosition[riga][col] < 1) continue;
      const Rect p = box(*d.pieces[id++]);
      // Cells exist for all 64 squares, so their index is computed: a8 is (7 - 7) * 8 + 0 = 0 and
      // e1 is (7 - 0) * 8 + 4 = 60.
      const GameObject* cell = d.cells[static_cast<size_t>((7 - riga) * 8 + col)];
      ASSERT_EQ(cell->name(), qvtest::cellName(col, riga));
      const Rect c = box(*cell);
      EXPECT_NEAR(p.x, c.x, 0.5f) << when << " " << cell->name();
      EXPECT_NEAR(p.y, c.y, 0.5f) << when << " " << cell->name();
      EXPECT_NEAR(p.width, c.width, 0.5f) << when << " " << cell->name();
      // A relief piece is two cells high and reaches over the square above, so only its bottom
      // edge and its width are compared with its own cell.
      EXPECT_NEAR(p.height, c.height * (threeDim ? 2 : 1), 0.5f) << when << " " << cell->name();
    }
}

TEST_P(ScenaPieces, StayOnTheirSquaresFromBothSidesAndThroughATurnOfTheWindow) {
  const bool threeDim = GetParam();
  open(540, 960);
  auto d = qvtest::dress(layout, threeDim);
  runtime->frame();
  expectOnSquares(d, threeDim, "white's view");
  // Cells are laid out rank 8 first: a8 at the top left from white's side.
  EXPECT_GT(box(*d.cells[0]).y, box(*d.cells[63]).y);
  // The last cell made, number 63, is h1, the corner opposite a8, so one pair of cells shows the
  // direction of both axes.
  EXPECT_LT(box(*d.cells[0]).x, box(*d.cells[63]).x);

  // The turn shifts the pieces' grid by one cell and half-turns each piece, so that bases still
  // meet their cells and relief pieces stay upright. The frame after it lets the layout catch up
  // before the boxes are read.
  qvtest::turnBoard(layout, d, true);
  runtime->frame();
  expectOnSquares(d, threeDim, "black's view");
  EXPECT_LT(box(*d.cells[0]).y, box(*d.cells[63]).y) << "a8 is at the bottom right from black's side";
  EXPECT_GT(box(*d.cells[0]).x, box(*d.cells[63]).x);

  // The window changes shape while the board is in black's view, so places set in the tall window
  // are checked again in the wide one.
  platform::screen::requestOrientation(platform::Orientation::landscape);
  runtime->frame();
  runtime->frame();
  ASSERT_EQ(platform::screen::size(), Vec2(960, 540));
  expectOnSquares(d, threeDim, "black's view, wide window");

  // Each call moves the grid by one cell from where it is, up or down by the flag. Calls therefore
  // have to alternate, starting with true; a second one with the same flag would leave the pieces
  // a cell off.
  qvtest::turnBoard(layout, d, false);
  runtime->frame();
  expectOnSquares(d, threeDim, "white's view again, wide window");
}

// The last argument names the cases "relief" and "flat" in place of numbers.
INSTANTIATE_TEST_SUITE_P(Sets, ScenaPieces, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "relief" : "flat"); });

}  // namespace
