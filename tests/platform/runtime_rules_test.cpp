// Runtime rules the screens rely on: radio groups, by-name messages to every component, tags of
// active objects only, flexible grid columns, removing one component.
#include <gtest/gtest.h>

#include "platform/layout.h"
#include "platform/message_bus.h"
#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Toggle;

// Each test builds a small scene through openScene, changes it through toggles, tags, messages or
// destroy, and checks the state that results. The table-driven toggle and tag tests run all their
// rows against one scene, so a row starts from what the row before left behind; the grid test
// opens a new scene for each row. Posted messages and destroyed objects need a call to frames
// before their effect is checked, while toggle changes and tag lookups show at once.
class RuntimeRules : public testing_support::HeadlessFixture {};

// Several listeners can share one vector, so it also records the order in which they were called.
// heard starts as null and onMessage uses it unchecked, so it must be set before a message is
// delivered.
struct Listener : platform::Component {
  std::vector<std::string>* heard = nullptr;
  std::string who;
  void onMessage(const std::string& operation, const std::string&) override { heard->push_back(who + ":" + operation); }
};

TEST_F(RuntimeRules, ToggleGroupsActAsRadioButtons) {
  std::vector<Ref<Toggle>> toggles;
  Ref<Toggle> loose;
  openScene([&](platform::Scene&, GameObject& canvas) {
    auto [box, group] = platform::addChild<platform::ToggleGroup>(canvas, "levels");
    for (const char* name : {"easy", "medium", "hard"}) {
      Toggle& t = std::get<1>(platform::addChild<Toggle>(box, name));
      t.setGroup(&group);
      toggles.emplace_back(t);
    }
    // Gives the starting state 100 that the first row below relies on.
    toggles[0]->setIsOnWithoutNotify(true);
    loose = std::get<1>(platform::addChild<Toggle>(canvas, "sound"));  // no group: a plain switch
  });
  std::vector<std::string> changes;
  for (auto& t : toggles) {
    // The lambda keeps the plain pointer by value, since t is only the loop's reference.
    Toggle* self = t.get();
    t->addListener([&changes, self](bool on) { changes.push_back(self->name() + (on ? "+" : "-")); });
  }
  struct Case {
    const char* action;  // "tap X" or "set X"
    int target;
    const char* states;  // easy, medium, hard
    std::vector<std::string> changes;
  };
  // The order of the rows matters. From 100, a tap on medium gives 010, and easy reports off
  // before medium reports on. The empty list in the second row means that a repeated tap notifies
  // nobody.
  const Case cases[] = {
      {"tap", 1, "010", {"easy-", "medium+"}},
      {"tap", 1, "010", {}},  // a tap on the one that is on keeps it on
      {"set", 2, "001", {"medium-", "hard+"}},
      {"tap", 0, "100", {"hard-", "easy+"}},
  };
  for (const Case& c : cases) {
    changes.clear();
    if (std::string(c.action) == "tap") toggles[static_cast<size_t>(c.target)]->pointerClick();
    else toggles[static_cast<size_t>(c.target)]->setIsOn(true);
    std::string states;
    for (auto& t : toggles) states += t->isOn() ? '1' : '0';
    EXPECT_EQ(states, c.states) << c.action << " " << c.target;
    EXPECT_EQ(changes, c.changes) << c.action << " " << c.target;
  }
  // Without a group a second tap switches the toggle off again, unlike the second row above.
  loose->pointerClick();
  loose->pointerClick();
  EXPECT_FALSE(loose->isOn());
  // A copy joins its original's group; a destroyed toggle leaves it.
  GameObject& copy = platform::instantiate(toggles[1]->gameObject(), toggles[1]->gameObject().parent());
  // The frame that follows lets the removal finish before the group is counted: easy, medium and
  // the copy make 3.
  platform::destroy(&toggles[2]->gameObject());
  frames(1);
  auto* group = toggles[0]->group();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->toggles().size(), 3u);
  // Easy is still on from the last row, so switching the copy on must switch it off.
  copy.getComponent<Toggle>()->setIsOn(true);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_EQ(group->activeToggle(), copy.getComponent<Toggle>());
}

TEST_F(RuntimeRules, MessagesReachEveryComponentOfTheNamedObject) {
  std::vector<std::string> heard;
  openScene([&](platform::Scene& scene, GameObject&) {
    auto [camera, game, link, plain] = platform::addChild<Listener, Listener, platform::Image>(scene.root(), "Main Camera");
    game.heard = link.heard = &heard;
    game.who = "uiGame";
    link.who = "connection";
  });
  // Both posts wait for the one frame below. The expected list shows that the first message
  // reaches both listeners, in component order, before the second is delivered.
  platform::messages::post("Main Camera", "OnConnected");
  platform::messages::post("Main Camera", "OnDisconnected");
  frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"uiGame:OnConnected", "connection:OnConnected", "uiGame:OnDisconnected",
                                              "connection:OnDisconnected"}));
}

TEST_F(RuntimeRules, FindWithTagListsOnlyActiveObjects) {
  auto& scene = openScene([](platform::Scene&, GameObject& canvas) {
    auto& panel = platform::addChild(canvas, "panel");
    for (const char* name : {"shown", "hidden", "underHidden"}) platform::addChild(panel, name).setTag("ads");
    // This object is active itself; only its parent is hidden, and that alone must keep it out of
    // the list.
    platform::addChild(*panel.find("underHidden"), "deep").setTag("ads");
    panel.find("hidden")->setActive(false);
    panel.find("underHidden")->setActive(false);
    platform::addChild(canvas, "other").setTag("Untagged");
  });
  struct Case {
    const char* hide;  // "" for nothing more
    std::vector<std::string> found;
  };
  // The second row hides the parent of "shown", the last object still found, so nothing is left.
  const Case cases[] = {
      {"", {"shown"}},
      {"panel", {}},
  };
  for (const Case& c : cases) {
    if (*c.hide) runtime->find(c.hide)->setActive(false);
    std::vector<std::string> names;
    for (GameObject* o : scene.findWithTag("ads")) names.push_back(o->name());
    EXPECT_EQ(names, c.found) << c.hide;
  }
}

// The flexible grid takes as many columns as fit: n cells and n - 1 gaps.
TEST_F(RuntimeRules, FlexibleGridTakesTheColumnsThatFit) {
  struct Case {
    float width, spacing, left;
    int columns;
  };
  // Seven cells of 100 with six gaps of 10 need exactly 760, so 759 gives 6. A left padding of 20
  // moves that limit to 780. At 50 wide not even one cell fits, yet one column remains.
  const Case cases[] = {
      {800, 0, 0, 8}, {799, 0, 0, 7}, {760, 10, 0, 7}, {759, 10, 0, 6}, {780, 10, 20, 7}, {50, 0, 0, 1},
  };
  int scene = 0;
  for (const Case& c : cases) {
    openScene(
        [&](platform::Scene&, GameObject& canvas) {
          auto [grid, g] = platform::addChild<platform::GridLayoutGroup>(canvas, "grid");
          grid.rect().setSizeDelta({c.width, 1000});
          g.cellSize = {100, 100};
          g.spacing = {c.spacing, c.spacing};
          g.padding.left = static_cast<int>(c.left);
          // Twelve cells are more than the widest row's 8 columns, so the first row always ends
          // before the cells do.
          for (int i = 0; i < 12; ++i) platform::addChild(grid, "c" + std::to_string(i));
        },
        "grid" + std::to_string(scene++));
    // No frame runs here, so the layout is brought up to date before positions are read.
    runtime->ensureLayout();
    // Cells whose centre has the same height as c0 count as the first row.
    const float firstRow = runtime->find("c0")->rect().canvasCenter().y;
    int columns = 0;
    while (columns < 12 && runtime->find("c" + std::to_string(columns))->rect().canvasCenter().y == firstRow) ++columns;
    EXPECT_EQ(columns, c.columns) << c.width << " wide, spacing " << c.spacing << ", left " << c.left;
  }
}

TEST_F(RuntimeRules, DestroyingAComponentRemovesItAtTheEndOfTheFrame) {
  Ref<Listener> listener;
  std::vector<std::string> heard;
  openScene([&](platform::Scene& scene, GameObject&) {
    auto [camera, l, image] = platform::addChild<Listener, platform::Image>(scene.root(), "Main Camera");
    l.heard = &heard;
    listener = l;
  });
  // Taken before the destroy, because the Ref is empty afterwards and could no longer lead to the
  // object.
  GameObject& camera = listener->gameObject();
  platform::destroy(*listener);
  EXPECT_FALSE(listener);  // gone at once for every Ref
  platform::messages::post("Main Camera", "OnConnected");
  frames(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(camera.getComponent<Listener>(), nullptr);
  // The one component left is the Image: the object itself and its other parts stay.
  EXPECT_EQ(camera.components().size(), 1u);
  EXPECT_NE(camera.getComponent<platform::Image>(), nullptr);
}

}  // namespace
