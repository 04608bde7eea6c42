// Rectangles from anchors, pivots and offsets; rotation and flips in hit tests; layout groups.
#include <gtest/gtest.h>

#include "platform/hit_test.h"
#include "platform/layout.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec2;

// Lower-left corner and size in canvas units.
struct Box {
  float x, y, w, h;
};

// Takes the smallest and largest coordinates over the four corners, because a turn or flip changes
// which corner is the lower-left one. For a rectangle at an odd angle this gives the enclosing
// upright box.
Box boxOf(const GameObject& o) {
  Vec2 corners[4];
  o.rect().canvasCorners(corners);
  Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
  Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The object's name goes into each message, since one test checks many boxes through this helper.
void expectBox(const GameObject& o, Box expected) {
  Box b = boxOf(o);
  EXPECT_NEAR(b.x, expected.x, 0.01f) << o.name();
  EXPECT_NEAR(b.y, expected.y, 0.01f) << o.name();
  EXPECT_NEAR(b.w, expected.w, 0.01f) << o.name();
  EXPECT_NEAR(b.h, expected.h, 0.01f) << o.name();
}

class Layout : public testing_support::HeadlessFixture {};

TEST_F(Layout, CanvasIsNineHundredUnitsAcrossTheShortSide) {
  // The builder adds nothing: the canvas under test is the one openScene supplies.
  openScene([](platform::Scene&, GameObject&) {});
  runtime->ensureLayout();
  expectBox(*runtime->find("Canvas"), {0, 0, 900, 1600});  // the backend is 900 x 1600 pixels
  // The factor is the short side over 900: 1080 / 900 = 1.2 pixels per unit. In landscape the same
  // factor gives 1920 / 1.2 = 1600 by 1080 / 1.2 = 900 units.
  EXPECT_FLOAT_EQ(platform::Canvas::scaleFactor({1080, 1920}), 1.2f);
  EXPECT_NEAR(platform::Canvas::sizeInUnits({1920, 1080}).x, 1600, 1e-3);
  EXPECT_NEAR(platform::Canvas::sizeInUnits({1920, 1080}).y, 900, 1e-3);
}

// With both anchors at one point, size is the plain size and position runs from that point to the
// pivot: the top-right row puts its pivot at (500 - 10, 300 - 5) = (490, 295), so its lower-left
// corner is (450, 275). With anchors apart, size is added to the span between them: 400 - 20 = 380
// wide in the stretched row, and a quarter of 400 plus 0 = 100 in the left column.
TEST_F(Layout, AnchorsPivotsAndOffsetsPlaceRectangles) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Box expected;  // inside a 400 x 200 parent at (100, 100)
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 190, 40, 20}},
      {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20}, {300, 200, 40, 20}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {450, 275, 40, 20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 105, 380, 190}},
      {"left column", {0, 0}, {0.25f, 1}, {0, 0.5f}, {5, 0}, {0, 0}, {105, 100, 100, 200}},
  };
  openScene([&](platform::Scene&, GameObject& canvas) {
    auto& parent = child(canvas, "parent");
    parent.rect().place({0, 0}, {100, 100}, {400, 200});
    for (auto& c : cases) {
      auto& o = child(parent, c.name);
      o.rect().setAnchors(c.anchorMin, c.anchorMax);
      o.rect().setPivot(c.pivot);
      o.rect().setAnchoredPosition(c.position);
      o.rect().setSizeDelta(c.size);
    }
  });
  runtime->ensureLayout();
  for (auto& c : cases) expectBox(*runtime->find(c.name), c.expected);
}

// The minimum offset is measured from the lower-left anchor, the maximum from the upper-right one.
// On the 900 x 1600 canvas that gives 900 + 15 + 15 = 930 by 1600 + 55 = 1655.
TEST_F(Layout, EdgeOffsetsMoveOneCornerAndKeepTheOther) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto& o = child(canvas, "panel");
    o.rect().setAnchors({0, 0}, {1, 1});
    o.rect().setOffsetMin({-15, 0});
    o.rect().setOffsetMax({15, 55});
  });
  runtime->ensureLayout();
  auto& r = runtime->find("panel")->rect();
  EXPECT_EQ(r.offsetMin(), Vec2(-15, 0));
  EXPECT_EQ(r.offsetMax(), Vec2(15, 55));
  expectBox(*runtime->find("panel"), {-15, 0, 930, 1655});
  // Moving the left edge from -15 to -10 narrows the panel to 925, so position and size must
  // change together for the other corner to stay put.
  r.setOffsetMin({-10, 0});
  EXPECT_EQ(r.offsetMax(), Vec2(15, 55));
}

TEST_F(Layout, RotationAndHalfTurnsMoveWhatIsHit) {
  openScene([](platform::Scene&, GameObject& canvas) {
    // A tall bar at the centre; turned a quarter it lies across.
    auto& bar = child(canvas, "bar", {0, 0}, {20, 400});
    bar.addComponent<platform::Image>();
    // A board turned for black's view: its child at the lower-left shows at the upper-right.
    auto& board = child(canvas, "board", {0, 0}, {800, 800});
    // The board has no image and so is not a target itself; only its corner child can answer.
    board.rect().setRotationZ(180);
    auto& corner = child(board, "corner", {0, 0}, {100, 100});
    corner.rect().setAnchors({0, 0}, {0, 0});
    corner.rect().setPivot({0, 0});
    corner.addComponent<platform::Image>();
  });
  // Points below are in canvas units while hitTest takes screen pixels, so each is multiplied by
  // pixels per unit.
  const float ppu = platform::Canvas::scaleFactor(platform::screen::size());
  auto hitNames = [&](Vec2 units) {
    std::vector<std::string> out;
    for (auto& h : platform::hitTest(units * ppu)) out.push_back(h.object->name());
    return out;
  };
  const Vec2 c{450, 800};
  // The upright bar covers x 440..460 and y 600..1000, so 150 above the centre hits it and 150 to
  // the side misses.
  EXPECT_EQ(hitNames(c + Vec2(0, 150)), std::vector<std::string>{"bar"});
  EXPECT_TRUE(hitNames(c + Vec2(150, 0)).empty());
  // No frame or layout call follows, so the hit tests below must see the new rotation by
  // themselves.
  runtime->find("bar")->rect().setRotationZ(90);
  EXPECT_TRUE(hitNames(c + Vec2(0, 150)).empty());
  EXPECT_EQ(hitNames(c + Vec2(150, 0)), std::vector<std::string>{"bar"});
  // The board spans 50..850 x 400..1200; turned, its lower-left cell sits at the upper-right.
  EXPECT_EQ(hitNames({800, 1150}), std::vector<std::string>{"corner"});
  EXPECT_TRUE(hitNames({100, 450}).empty());
  // A half-turn about the vertical axis mirrors left and right back.
  runtime->find("board")->rect().setRotationZ(0);
  runtime->find("board")->rect().setHalfTurnAboutVertical(true);
  // Unturned, the corner covers x 50..150 and y 400..500. Mirrored about x = 450 it covers x
  // 750..850 at the same height.
  EXPECT_EQ(hitNames({800, 450}), std::vector<std::string>{"corner"});
}

TEST_F(Layout, VerticalGroupStacksFromTheTopWithSpacingAndPadding) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto& column = child(canvas, "column");
    column.rect().place({0, 0}, {0, 0}, {300, 500});
    auto& group = column.addComponent<platform::VerticalLayoutGroup>();
    group.spacing = 10;
    // Left, right, top, bottom. The width left for children is 300 - 5 - 5 = 290, and the first
    // child's top edge is at 500 - 20 = 480.
    group.padding = {5, 5, 20, 0};
    group.childControlWidth = true;
    // Heights stay the children's own, 100, 60 and 40, while the controlled width replaces their
    // 50.
    group.childControlHeight = false;
    group.childForceExpandHeight = false;
    child(column, "one", {0, 0}, {50, 100});
    child(column, "two", {0, 0}, {50, 60});
    auto& skipped = child(column, "skipped", {0, 0}, {50, 60});
    // An ignored child takes neither a slot nor spacing, and the inactive one below is passed over
    // likewise.
    skipped.addComponent<platform::LayoutElement>().ignoreLayout = true;
    child(column, "hidden", {0, 0}, {50, 60}).setActive(false);
    child(column, "three", {0, 0}, {50, 40});
  });
  runtime->ensureLayout();
  // Going down from 480: "one" starts at 480 - 100 = 380, "two" at 380 - 10 - 60 = 310, "three" at
  // 310 - 10 - 40 = 260.
  expectBox(*runtime->find("one"), {5, 380, 290, 100});
  expectBox(*runtime->find("two"), {5, 310, 290, 60});
  expectBox(*runtime->find("three"), {5, 260, 290, 40});
  // Hiding one closes the gap on the next pass.
  runtime->find("two")->setActive(false);
  runtime->ensureLayout();
  // With "two" gone, its height and one spacing are given back: 380 - 10 - 40 = 330.
  expectBox(*runtime->find("three"), {5, 330, 290, 40});
}

TEST_F(Layout, HorizontalGroupSharesExtraSpaceByFlexibleWidth) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto& row = child(canvas, "row");
    row.rect().place({0, 0}, {0, 0}, {400, 100});
    auto& group = row.addComponent<platform::HorizontalLayoutGroup>();
    group.childControlWidth = group.childControlHeight = true;
    // With forced expansion off, only a flexible width earns a share of the spare space, so
    // "fixed" keeps its 100.
    group.childForceExpandWidth = false;
    auto& fixed = child(row, "fixed");
    auto& e1 = fixed.addComponent<platform::LayoutElement>();
    e1.preferredWidth = 100;
    auto& stretchy = child(row, "stretchy");
    auto& e2 = stretchy.addComponent<platform::LayoutElement>();
    e2.preferredWidth = 50;
    e2.flexibleWidth = 1;
  });
  runtime->ensureLayout();
  expectBox(*runtime->find("fixed"), {0, 0, 100, 100});
  // The preferred widths use 150 of 400; the spare 250 goes to the one flexible child: 50 + 250 =
  // 300.
  expectBox(*runtime->find("stretchy"), {100, 0, 300, 100});
}

TEST_F(Layout, GridFillsRowByRowFromTheTopLeft) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto& grid = child(canvas, "grid");
    grid.rect().place({0, 0}, {0, 0}, {800, 800});
    auto& g = grid.addComponent<platform::GridLayoutGroup>();
    g.cellSize = {100, 100};
    g.constraint = platform::GridLayoutGroup::Constraint::fixedColumnCount;
    g.constraintCount = 8;
    // Child i lands in column i % 8 and row i / 8 counted from the top, so its corner is (100 * (i
    // % 8), 700 - 100 * (i / 8)). The children get no size here; cellSize provides it.
    for (int i = 0; i < 64; ++i) child(grid, std::to_string(i));
  });
  runtime->ensureLayout();
  expectBox(*runtime->find("0"), {0, 700, 100, 100});
  expectBox(*runtime->find("7"), {700, 700, 100, 100});
  expectBox(*runtime->find("8"), {0, 600, 100, 100});
  expectBox(*runtime->find("63"), {700, 0, 100, 100});
}

}  // namespace
