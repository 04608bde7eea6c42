// The touch hit tester on the headless host: cells answer by name through the piece images over
// them, only touches that began count unless asked otherwise, and panels tell inside from outside.
#include "screens/game/editor/raycast_manager.h"

#include "core/ui_game.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;
using platform::InputEvent;
using platform::Vec2;

class RaycastManagerTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    openScene([this](platform::Scene& scene, GameObject& canvas) {
      canvasObject = &canvas;
      // The owner is a game controller that never wakes: only the hit tests run here.
      auto& ownerObject = scene.createRoot("Main Camera");
      ownerObject.setActive(false);
      owner = &ownerObject.addComponent<core::uiGame>();
      // Two cells side by side, a piece image over the first (named like a cell, as piece ids
      // 10..31 are, but no hit target), a panel away from them and a palette icon in its slot.
      cell41 = &child(canvas, "41", {-100, 0});
      cell41->addComponent<platform::Image>().setColor(platform::Color::white().withAlpha(0));
      child(canvas, "51", {0, 0}).addComponent<platform::Image>();
      auto& piece = child(*cell41, "12", {0, 0});
      piece.addComponent<platform::Image>().setRaycastTarget(false);
      panel = &child(canvas, "boardButtons", {0, 400}, {300, 200});
      panel->addComponent<platform::Image>();
      auto& slot = child(canvas, "pawnSlot0", {300, -400});
      icons[0] = child(slot, "palette0").addComponent<platform::Image>().gameObject().getComponentRef<platform::Image>();
    });
    manager = screens::game::editor::RaycastManager::CreateInstance(*owner, *canvasObject, icons);
  }

  // The screen point (pixels) of a point in canvas units measured from the canvas centre.
  static Vec2 screenAt(Vec2 fromCentre) {
    const Vec2 units = platform::Canvas::sizeInUnits(platform::screen::size());
    return (units / 2.0f + fromCentre) * platform::Canvas::scaleFactor(platform::screen::size());
  }
  void touch(InputEvent::Kind kind, int finger, Vec2 fromCentre) {
    platform::input::queue({kind, finger, screenAt(fromCentre), {}});
  }

  GameObject* canvasObject = nullptr;
  GameObject* cell41 = nullptr;
  GameObject* panel = nullptr;
  core::uiGame* owner = nullptr;
  std::array<platform::Ref<platform::Image>, 10> icons;
  std::unique_ptr<screens::game::editor::RaycastManager> manager;
};

TEST_F(RaycastManagerTest, ACellAnswersThroughThePieceOverItOnlyWhileItsTouchBegins) {
  EXPECT_EQ(manager->raycast(false), screens::game::editor::kNoCell) << "no touch";
  touch(InputEvent::Kind::fingerDown, 0, {-100, 10});
  frames(1);
  EXPECT_EQ(manager->raycast(false), "41");
  EXPECT_EQ(manager->raycast(true), "41");
  frames(1);  // the finger stays down
  EXPECT_EQ(manager->raycast(false), screens::game::editor::kNoCell);
  EXPECT_EQ(manager->raycast(true), "41");
  touch(InputEvent::Kind::fingerMove, 0, {0, 0});
  frames(1);
  EXPECT_EQ(manager->raycast(true), "51");
  touch(InputEvent::Kind::fingerUp, 0, {0, 0});
  frames(1);
}

TEST_F(RaycastManagerTest, TheFirstTouchOnACellAnswersAndOffTheBoardIsNoCell) {
  touch(InputEvent::Kind::fingerDown, 0, {-300, 0});
  frames(1);
  EXPECT_EQ(manager->raycast(false), screens::game::editor::kNoCell);
  touch(InputEvent::Kind::fingerDown, 1, {0, 0});
  frames(1);
  EXPECT_EQ(manager->raycast(false), "51") << "the second finger began on a cell";
  EXPECT_EQ(manager->raycast(true), "51");
}

TEST_F(RaycastManagerTest, HitsAreListedFrontMostFirstAndACellUnderAPanelStillAnswers) {
  auto& cover = child(*canvasObject, "cover", {-100, 0}, {400, 400});
  cover.addComponent<platform::Image>();
  frames(1);
  auto hits = manager->raycastResults(screenAt({-100, 0}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->name(), "cover");
  EXPECT_EQ(hits[1]->name(), "41");
  touch(InputEvent::Kind::fingerDown, 0, {-100, 0});
  frames(1);
  EXPECT_EQ(manager->raycast(false), "41");
  EXPECT_EQ(screens::game::editor::RaycastManager::cellIn({&cover}), screens::game::editor::kNoCell);
}

TEST_F(RaycastManagerTest, TellsATouchThatBeganInsideAPanelFromOneOutside) {
  EXPECT_FALSE(manager->isTouching(*panel, true));
  EXPECT_FALSE(manager->isTouching(*panel, false));
  touch(InputEvent::Kind::fingerDown, 0, {100, 450});
  frames(1);
  EXPECT_TRUE(manager->isTouching(*panel, true));
  EXPECT_FALSE(manager->isTouching(*panel, false));
  frames(1);
  EXPECT_FALSE(manager->isTouching(*panel, true)) << "only a touch that began in this frame counts";
  touch(InputEvent::Kind::fingerDown, 1, {0, -200});
  frames(1);
  EXPECT_FALSE(manager->isTouching(*panel, true));
  EXPECT_TRUE(manager->isTouching(*panel, false));
}

TEST_F(RaycastManagerTest, KnowsItsOwnerAndThePaletteAreas) {
  EXPECT_EQ(manager->uiGame(), owner);
  EXPECT_EQ(manager->pawnsRects()[0].get(), icons[0]->gameObject().parent());
  EXPECT_FALSE(manager->pawnsRects()[1]);
}

}  // namespace
