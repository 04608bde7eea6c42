// Building scenes for controllers: typed children, the one name lookup rule, duplicate names,
// listener handles and owners, the scene's controller and typed posts from worker threads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/post.h"
#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::Button;
using platform::GameObject;
using platform::Image;
using platform::Label;
using platform::Ref;

class SceneBuilding : public testing_support::HeadlessFixture {};

struct Counter : platform::Component {
  int count = 0;
};

TEST_F(SceneBuilding, AddChildMakesANamedChildWithItsComponentsInOrder) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto [o, image, label] = platform::addChild<Image, Label>(canvas, "caption");
    image.setColor(platform::Color::rgba8(1, 2, 3));
    label.setText("x");
    EXPECT_EQ(o.parent(), &canvas);
    EXPECT_EQ(o.components().size(), 2u);
    EXPECT_EQ(o.components()[0].get(), &image);
    EXPECT_EQ(o.components()[1].get(), &label);
    GameObject& plain = platform::addChild(canvas, "plain");
    EXPECT_EQ(canvas.children().back().get(), &plain);
  });
  ASSERT_NE(runtime->find("caption"), nullptr);
  EXPECT_EQ(runtime->find("caption")->getComponent<Label>()->text(), "x");
}

// Every row: the object the lookup must reach in the tree
//   Canvas/{panel(hidden)/{item#1}, list/{item#2, row/{item#3}}, box/{item#4(hidden)}}.
TEST_F(SceneBuilding, SceneAndObjectLookupsFollowOneRule) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto& panel = platform::addChild(canvas, "panel");
    platform::addChild(panel, "item").setTag("1");
    auto& list = platform::addChild(canvas, "list");
    platform::addChild(list, "item").setTag("2");
    platform::addChild(platform::addChild(list, "row"), "item").setTag("3");
    auto& hiddenItem = platform::addChild(platform::addChild(canvas, "box"), "item");
    hiddenItem.setTag("4");
    hiddenItem.setActive(false);
    panel.setActive(false);
  });
  struct Case {
    const char* under;  // "" for the scene
    const char* lookup;
    const char* tagFound;  // "" for none
  };
  const Case cases[] = {
      {"", "item", "2"},             // the hidden panel's item comes first in tree order
      {"", "panel/item", "1"},       // only an inactive match: it is the answer
      {"", "row/item", "3"},         // a path starts at any depth
      {"", "Canvas/list/item", "2"}, // later segments are direct children
      {"", "list/missing", ""},
      {"", "", ""},
      {"Canvas", "item", "2"},
      {"box", "item", "4"},          // hidden below an active object, and the only match
      {"list", "item", "2"},
      {"list", "row/item", "3"},
  };
  for (const Case& c : cases) {
    GameObject* found = *c.under ? runtime->find(c.under)->find(c.lookup) : runtime->scene()->find(c.lookup);
    EXPECT_EQ(found ? found->tag() : std::string(), c.tagFound) << c.under << " / " << c.lookup;
  }
  // Active first holds across the scene and the kept objects too.
  GameObject& kept = platform::addChild(runtime->scene()->root(), "lonely");
  kept.setTag("kept");
  runtime->keepAcrossScenes(kept);
  GameObject& hiddenInScene = platform::addChild(*runtime->find("Canvas"), "lonely");
  hiddenInScene.setTag("scene");
  hiddenInScene.setActive(false);
  EXPECT_EQ(runtime->find("lonely")->tag(), "kept");
  kept.setActive(false);
  EXPECT_EQ(runtime->find("lonely")->tag(), "scene");  // both hidden: the scene's own first
  // A destroyed object never matches, even while it is still in the tree.
  platform::destroy(runtime->find("list"));
  EXPECT_EQ(runtime->find("item")->tag(), "1");
}

TEST_F(SceneBuilding, TwoChildrenOfOneNameAreLoggedWhenTheSceneIsBuilt) {
  openScene([](platform::Scene&, GameObject& canvas) {
    platform::addChild(canvas, "okBt");
    platform::addChild(canvas, "okBt");
    platform::addChild(platform::addChild(canvas, "a"), "cell");
    platform::addChild(platform::addChild(canvas, "b"), "cell");  // other parents: fine
  });
  EXPECT_TRUE(platform::log::contains("Two objects named okBt under Canvas"));
  EXPECT_FALSE(platform::log::contains("named cell"));
}

TEST_F(SceneBuilding, ListenersAreRemovedByHandleOrWithTheirOwner) {
  Ref<Button> button;
  Ref<Counter> owner;
  openScene([&](platform::Scene& scene, GameObject& canvas) {
    button = std::get<1>(platform::addChild<Button>(canvas, "okBt"));
    owner = scene.createRoot("Main Camera").addComponent<Counter>();
  });
  int plain = 0, removed = 0;
  button->addListener([&] { ++plain; });
  const platform::ListenerId id = button->addListener([&] { ++removed; });
  Counter* counter = owner.get();
  button->addListener(*owner, [counter] { ++counter->count; });
  button->click();
  button->removeListener(id);
  button->click();
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(owner->count, 2);
  // The owner goes: its listener must not run on the freed controller.
  platform::destroy(*owner);
  EXPECT_FALSE(owner);
  frames(1);
  button->click();
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(button->listenerCount(), 1u);

  // A handler that removes a later one stops it in the same click.
  platform::ListenerId later;
  button->removeAllListeners();
  button->addListener([&] { button->removeListener(later); });
  later = button->addListener([&] { ++removed; });
  button->click();
  EXPECT_EQ(removed, 1);

  // A handler may free the sender: a scene opened at once ends this one and its button.
  platform::scenes::registerBuilder("next", [](platform::Scene&) {});
  int after = 0;
  button->removeAllListeners();
  button->addListener([&] { runtime->loadSceneNow("next"); });
  button->addListener([&] { ++after; });
  button->click();
  EXPECT_FALSE(button);
  EXPECT_EQ(after, 1);
}

TEST_F(SceneBuilding, ControllerIsHeldAsARef) {
  auto& scene = openScene([](platform::Scene& s, GameObject&) {
    s.setController(s.createRoot("Main Camera").addComponent<Counter>());
  });
  ASSERT_NE(scene.controller(), nullptr);
  platform::destroy(*scene.controller());
  EXPECT_EQ(scene.controller(), nullptr);
}

TEST_F(SceneBuilding, PostFromAWorkerRunsOnTheMainThreadOnlyWhileTheTargetLives) {
  Ref<Counter> alive, gone;
  openScene([&](platform::Scene& scene, GameObject&) {
    alive = scene.createRoot("a").addComponent<Counter>();
    gone = scene.createRoot("b").addComponent<Counter>();
  });
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> order;
  std::thread worker([&, alive, gone] {
    platform::post(alive, [&](Counter& c) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      order.push_back("first");
      ++c.count;
    });
    platform::messages::post("a", "byName");
    platform::post(gone, [&](Counter&) { order.push_back("gone"); });
    platform::post(alive, [&](Counter&) { order.push_back("second"); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs outside a frame
  platform::destroy(&gone->gameObject());
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(alive->count, 1);
}

}  // namespace
