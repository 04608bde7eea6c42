// World-space canvases: hits through the camera's ray, projected centres, and their place
// behind every screen-space canvas.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/canvas.h"
#include "platform/hit_test.h"
#include "platform/scene3d.h"
#include "platform/widgets.h"
#include "platform/world_canvas.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class WorldCanvasTest : public testing_support::HeadlessFixture {
 protected:
  // A camera above the origin looking down; a 400 x 400 canvas lying on the ground plane (its
  // local z up), 1 unit = 0.01 world units, with four 200-unit cells named by quadrant.
  void open(Vec3 cameraAt = {0, 10, -6}) {
    openScene([this, cameraAt](platform::Scene& scene, GameObject&) {
      auto& cam = scene.createRoot("camera");
      camera = &cam.addComponent<platform::Camera>();
      cam.node().setLocalPosition(cameraAt);
      cam.node().setLocalRotation(glm::quatLookAt(glm::normalize(-cameraAt), Vec3(0, 1, 0)));
      auto& holder = scene.createRoot("board");
      board = &holder;
      auto& canvas = platform::addChild(holder, "world");
      canvas.addComponent<platform::Canvas>().mode = platform::Canvas::Mode::worldSpace;
      canvas.rect().setSizeDelta({400, 400});
      // Canvas x to world x, canvas y to world -z (towards the camera), facing up.
      canvas.node().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0)));
      canvas.node().setLocalScale(Vec3(0.01f));
      world = &canvas;
      for (auto [name, x, y] : {std::tuple{"ll", -100.0f, -100.0f}, {"lr", 100.0f, -100.0f}, {"ul", -100.0f, 100.0f},
                                {"ur", 100.0f, 100.0f}}) {
        auto& cell = child(canvas, name, {x, y}, {200, 200});
        cell.addComponent<platform::Image>();
      }
    });
  }
  std::vector<std::string> namesAt(Vec2 p) {
    std::vector<std::string> out;
    for (auto& h : platform::hitTest(p)) out.push_back(h.object->name());
    return out;
  }
  Vec2 centreOf(const std::string& name) { return platform::screenCentreOf(*runtime->find(name)).value(); }

  platform::Camera* camera = nullptr;
  GameObject* board = nullptr;
  GameObject* world = nullptr;
};

TEST_F(WorldCanvasTest, EachCellIsHitAtItsProjectedCentreAndAfterTheCanvasTurns) {
  open();
  // The lower cells lie farther from the camera (+z), so higher on screen.
  EXPECT_GT(centreOf("ll").y, centreOf("ul").y);
  for (int turn = 0; turn < 4; ++turn) {
    for (const char* name : {"ll", "lr", "ul", "ur"}) EXPECT_EQ(namesAt(centreOf(name)), std::vector<std::string>{name}) << turn;
    board->node().rotate({0, 1, 0}, 90);
  }
  // Off the canvas nothing is hit.
  EXPECT_TRUE(namesAt({2, 2}).empty());
}

TEST_F(WorldCanvasTest, TheCanvasPointIsWhereTheRayMeetsThePlane) {
  open();
  auto p = platform::worldCanvasPoint(*world, *camera, centreOf("ur"));
  ASSERT_TRUE(p);
  // Canvas units run from the lower-left corner: the upper-right cell's centre is (300, 300).
  EXPECT_NEAR(p->x, 300, 0.5);
  EXPECT_NEAR(p->y, 300, 0.5);
  // From below the plane the ray still meets it; a plane edge-on to the ray is missed.
  world->node().setLocalRotation(glm::angleAxis(glm::radians(0.0f), Vec3(1, 0, 0)));
  world->node().setLocalPosition({0, 0, 0});
  camera->gameObject().node().setLocalPosition({0, 0, -10});
  camera->gameObject().node().setLocalRotation(glm::quatLookAt(Vec3(0, 0, 1), Vec3(0, 1, 0)));
  EXPECT_TRUE(platform::worldCanvasPoint(*world, *camera, {450, 800}));
  camera->gameObject().node().setLocalPosition({-10, 0, 0});
  camera->gameObject().node().setLocalRotation(glm::quatLookAt(Vec3(1, 0, 0), Vec3(0, 1, 0)));
  EXPECT_FALSE(platform::worldCanvasPoint(*world, *camera, {450, 800}));
}

TEST_F(WorldCanvasTest, APlaneBehindTheCameraIsNeverHit) {
  open();
  camera->gameObject().node().setLocalRotation(glm::quatLookAt(glm::normalize(Vec3(0, 10, -6)), Vec3(0, 1, 0)));
  EXPECT_TRUE(namesAt({450, 800}).empty());
}

TEST_F(WorldCanvasTest, ScreenCanvasesComeFirstAndHiddenOrNonTargetCellsAreSkipped) {
  open();
  const Vec2 at = centreOf("ll");
  auto& panel = child(*runtime->scene()->find("Canvas"), "panel", {0, 0}, {2000, 3000});
  panel.addComponent<platform::Image>();
  EXPECT_EQ(namesAt(at), (std::vector<std::string>{"panel", "ll"}));
  panel.setActive(false);
  runtime->find("ll")->getComponent<platform::Image>()->setRaycastTarget(false);
  EXPECT_TRUE(namesAt(at).empty());
  runtime->find("ll")->getComponent<platform::Image>()->setRaycastTarget(true);
  // Under one subtree: the world canvas alone, or a cell of it.
  EXPECT_EQ(platform::hitTest(*world, at).size(), 1u);
  EXPECT_EQ(platform::hitTest(*runtime->find("ll"), at).size(), 1u);
  EXPECT_TRUE(platform::hitTest(*runtime->find("ur"), at).empty());
}

TEST_F(WorldCanvasTest, AViewportMovesTheProjectionAndTheRay) {
  open();
  const Vec2 full = centreOf("ur");
  camera->viewport = {0.5f, 0, 0.5f, 1};
  const Vec2 right = centreOf("ur");
  EXPECT_GT(right.x, 450);
  EXPECT_EQ(namesAt(right), std::vector<std::string>{"ur"});
  EXPECT_NE(full, right);
  // Without a camera a world-space object has no place on screen and is never hit.
  camera->setEnabled(false);
  EXPECT_FALSE(platform::screenCentreOf(*runtime->find("ur")));
  EXPECT_TRUE(namesAt(right).empty());
}

}  // namespace
