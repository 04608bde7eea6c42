// The canvas pass as the headless backend keeps it: what is drawn, in which order, where and
// with which tint.
#include <gtest/gtest.h>

#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Ref;

// Compares field by field, so a failure names the coordinate that is off; the tolerance absorbs
// float rounding from scaling and rotation.
void expectNear(const platform::Rect& got, const platform::Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

class DrawListTest : public testing_support::HeadlessFixture {
 protected:
  // The list belongs to the backend and describes a drawn frame, so a test runs frames(1) after a
  // change before reading it.
  const platform::DrawList& drawn() const { return backend->drawList(); }
  // Names run from the first drawn to the last, so a later name lies on top where two items
  // overlap.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (auto& item : drawn().items()) names.push_back(item.name);
    return names;
  }
};

TEST_F(DrawListTest, HiddenTransparentAndDisabledGraphicsAreLeftOutAndOrderFollowsChildren) {
  openScene([](platform::Scene& scene, GameObject& canvas) {
    auto [panel, panelImage] = platform::addChild<Image>(canvas, "panel");
    platform::addChild<Image>(panel, "inPanel");
    platform::addChild<Image>(canvas, "first");
    auto [cell, cellImage] = platform::addChild<Image>(canvas, "cell");
    // Zero alpha keeps the cell out of the first list; the half-transparent white set further down
    // brings it in.
    cellImage.setColor(Color::clear());  // invisible until tinted
    std::get<1>(platform::addChild<Image>(canvas, "off")).setEnabled(false);
    platform::addChild<platform::Label>(canvas, "caption");
    // A second canvas of a higher order draws over the first, whatever the tree order.
    auto& overlay = platform::addChild(scene.createRoot("Overlay"), "overlayCanvas");
    overlay.addComponent<platform::Canvas>().sortingOrder = 1;
    platform::addChild<Image>(overlay, "dialog");
    auto& under = scene.createRoot("Under");
    // Created last but moved to the front of the roots. No sorting order is set on its canvas, so
    // tree position puts "wallpaper" ahead of "panel".
    under.setSiblingIndex(0);
    under.addComponent<platform::Canvas>();
    platform::addChild<Image>(under, "wallpaper");
  });
  frames(1);
  // A child follows its parent directly, hence "inPanel" between "panel" and "first".
  EXPECT_EQ(order(), (std::vector<std::string>{"wallpaper", "panel", "inPanel", "first", "caption", "dialog"}));
  // Deactivating the panel also takes out "inPanel", its child.
  runtime->find("panel")->setActive(false);
  runtime->find("first")->setAsFirstSibling();
  runtime->find("cell")->getComponent<Image>()->setColor(Color::white().withAlpha(0.5f));
  frames(1);
  EXPECT_EQ(order(), (std::vector<std::string>{"wallpaper", "first", "cell", "caption", "dialog"}));
  EXPECT_EQ(drawn().find("caption")->kind, platform::DrawItem::Kind::label);
}

// A piece's picture over its cell: both items cover the same canvas box, the piece drawn later.
TEST_F(DrawListTest, ItemsSayWhereTheyAreOnTheCanvas) {
  const platform::Sprite knight = platform::makeSprite("knight", 200, 100, {});
  openScene([&](platform::Scene&, GameObject& canvas) {
    // The board is centred on the canvas at (450, 800). The cell's centre is then (400, 550), and
    // its lower-left corner (350, 500).
    auto& board = child(canvas, "board", {0, 0}, {800, 800});
    child(board, "41", {-50, -250}, {100, 100}).addComponent<Image>();
    auto& piece = child(board, "piece", {-50, -250}, {100, 100});
    auto& picture = piece.addComponent<Image>();
    picture.setSprite(knight);
    picture.setPreserveAspect(true);  // two to one: fitted to 100 x 50
  });
  frames(1);
  expectNear(drawn().find("41")->canvasBounds(), {350, 500, 100, 100});  // canvas 900 x 1600, board centred
  // The bounds are those of the fitted picture, not of the 100 x 100 rectangle: 50 high around y =
  // 550 starts at 525.
  expectNear(drawn().find("piece")->canvasBounds(), {350, 525, 100, 50});
  EXPECT_EQ(drawn().find("piece")->sprite, knight);
  EXPECT_GT(drawn().indexOf("piece"), drawn().indexOf("41"));
  // The board turned for black's view takes the cell to the other side.
  runtime->find("board")->rect().setRotationZ(180);
  frames(1);
  // The half-turn makes the offset (-50, -250) into (50, 250), so the centre is (500, 1050) and
  // the corner (450, 1000).
  expectNear(drawn().find("41")->canvasBounds(), {450, 1000, 100, 100});
}

// The drawn colour is the image's own colour times the tint of the current state, channel by
// channel: (1, 0.5, 1) times (1, 1, 0.5) gives (1, 0.5, 0.5). The other states use their tint in
// place of normalTint, not on top of it.
TEST_F(DrawListTest, ATintIsWhatTheButtonStateSays) {
  Ref<Button> button;
  openScene([&](platform::Scene&, GameObject& canvas) {
    auto [o, image, b] = platform::addChild<Image, Button>(canvas, "okBt");
    image.setColor(Color{1, 0.5f, 1, 1});
    b.normalTint = Color{1, 1, 0.5f, 1};
    button = b;
  });
  struct Case {
    const char* state;
    bool interactable, pressed;
    Color expected;
  };
  // Built after openScene, because the rows read the tints through the button reference that the
  // scene builder fills in.
  const Case cases[] = {
      {"normal", true, false, Color{1, 0.5f, 0.5f, 1}},
      {"pressed", true, true, Color{1, 0.5f, 1, 1} * button->pressedTint},
      {"disabled", false, false, Color{1, 0.5f, 1, 1} * button->disabledTint},
  };
  for (const Case& c : cases) {
    button->setInteractable(c.interactable);
    // The rows share one button, so the release in the "disabled" row also ends the press left by
    // the row before.
    if (c.pressed) button->pointerDown();
    else button->pointerUp();
    frames(1);
    EXPECT_EQ(drawn().find("okBt")->color, c.expected) << c.state;
  }
}

}  // namespace
