// The object tree: hit-test order, child order, destroyed objects, templates and copies.
#include <gtest/gtest.h>

#include "platform/hit_test.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;
using platform::Image;
using platform::Vec2;

class ObjectTree : public testing_support::HeadlessFixture {
 protected:
  // The canvas centre in screen pixels.
  Vec2 centre() const { return platform::screen::size() / 2.0f; }

  // Takes screen pixels and keeps hitTest's order, front-most first.
  std::vector<std::string> namesHit(Vec2 point) {
    std::vector<std::string> names;
    for (auto& hit : platform::hitTest(point)) names.push_back(hit.object->name());
    return names;
  }
};

TEST_F(ObjectTree, HitTestListsFrontMostFirstAndSkipsInactiveAndNonTargets) {
  openScene([](platform::Scene&, GameObject& canvas) {
    auto& back = child(canvas, "back", {0, 0}, {400, 400});
    back.addComponent<Image>();
    // A child lies in front of its parent, so "front" is listed before "back".
    auto& front = child(back, "front", {0, 0}, {200, 200});
    front.addComponent<Image>();
    auto& hidden = child(canvas, "hidden", {0, 0}, {400, 400});
    hidden.addComponent<Image>();
    hidden.setActive(false);
    auto& label = child(canvas, "label", {0, 0}, {400, 400});
    label.addComponent<platform::Label>();  // labels are not targets unless asked
    auto& top = child(canvas, "top", {0, 0}, {50, 50});
    top.addComponent<Image>();
    auto& glass = child(canvas, "glass", {0, 0}, {400, 400});
    // Last in the tree and over everything else, yet absent from the results, because it is not a
    // raycast target.
    glass.addComponent<Image>().setRaycastTarget(false);
  });
  frames(1);
  EXPECT_EQ(namesHit(centre()), (std::vector<std::string>{"top", "front", "back"}));
  // Outside "top" and "front" only the big one answers.
  EXPECT_EQ(namesHit(centre() + Vec2(150, 0) * platform::Canvas::scaleFactor(platform::screen::size())),
            (std::vector<std::string>{"back"}));
  runtime->find("hidden")->setActive(true);
  EXPECT_EQ(namesHit(centre()).front(), "top");
  // Once active, it ranks by its place in the tree: after "back" and its child, before "top".
  EXPECT_EQ(namesHit(centre())[1], "hidden");
}

TEST_F(ObjectTree, ChildOrderFollowsMovesAndSiblingIndex) {
  auto& scene = openScene([](platform::Scene&, GameObject& canvas) {
    for (const char* n : {"a", "b", "c"}) child(canvas, n);
    child(canvas, "other");
  });
  GameObject& canvas = *scene.find("Canvas");
  // Reads the live child list at each call, so every check sees the move just made.
  auto order = [&] {
    std::string s;
    for (auto& c : canvas.children()) s += c->name();
    return s;
  };
  EXPECT_EQ(order(), "abcother");
  scene.find("a")->setAsLastSibling();
  EXPECT_EQ(order(), "bcothera");
  scene.find("c")->setSiblingIndex(0);
  EXPECT_EQ(order(), "cbothera");
  // Moving under another parent takes it out of the old list.
  scene.find("b")->setParent(scene.find("other"));
  EXPECT_EQ(order(), "cothera");
  EXPECT_EQ(scene.find("other")->child(0)->name(), "b");
  // Giving the parent it already has, with an index, moves the object within the same list: "a"
  // leaves the end and lands between "c" and "other".
  scene.find("a")->setParent(&canvas, 1);
  EXPECT_EQ(order(), "caother");
  EXPECT_EQ(scene.find("a")->siblingIndex(), 1);
}

// Writes each lifecycle call as "name:event" to a list the test owns, so both the order and the
// number of calls can be checked.
struct Recorder : platform::Component {
  // Has to be set before the first callback, which uses it without a check. Setting it straight
  // after addComponent works because awake comes later, once the object is part of the open scene.
  std::vector<std::string>* log = nullptr;
  void awake() override { log->push_back(name() + ":awake"); }
  void start() override { log->push_back(name() + ":start"); }
  void onDestroy() override { log->push_back(name() + ":destroy"); }
};

TEST_F(ObjectTree, DestroyedObjectTestsAsGoneAtOnceAndLeavesAtEndOfFrame) {
  auto& scene = openScene([&](platform::Scene&, GameObject& canvas) {
    auto& parent = child(canvas, "parent");
    parent.addComponent<Recorder>().log = &events;
    child(parent, "kid").addComponent<Recorder>().log = &events;
  });
  frames(1);
  platform::Ref<GameObject> parent = scene.find("parent")->ref();
  platform::Ref<GameObject> kid = scene.find("kid")->ref();
  platform::Ref<Recorder> kidRecorder = kid->getComponentRef<Recorder>();
  // Destroying the parent reaches the whole subtree: references to the child and to the child's
  // component turn false at once, and find no longer returns it. Only the onDestroy calls wait for
  // the end of the frame.
  platform::destroy(parent);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(kid);
  EXPECT_FALSE(kidRecorder);
  EXPECT_EQ(scene.find("kid"), nullptr);
  EXPECT_EQ(std::count(events.begin(), events.end(), "kid:destroy"), 0);  // not before the frame ends
  frames(1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "kid:destroy"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "parent:destroy"), 1);
  // After that frame the parent has also left the canvas's child list.
  EXPECT_EQ(scene.find("Canvas")->childCount(), 0u);
}

TEST_F(ObjectTree, TemplatesAndCopiesWakeWhenAttachedToTheOpenScene) {
  auto& scene = openScene([](platform::Scene&, GameObject& canvas) { child(canvas, "holder"); });
  // The template holds a function that builds the object outside any scene, so nothing wakes while
  // its components are added.
  platform::Template cell = [&] {
    auto o = GameObject::create("cell");
    o->addComponent<Recorder>().log = &events;
    o->addComponent<Image>().setColor(platform::Color::white().withAlpha(0));
    return o;
  };
  GameObject& made = platform::instantiate(cell, scene.find("holder"));
  // Awake runs inside instantiate, before it returns; start waits for the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"cell:awake"}));
  frames(1);
  EXPECT_EQ(events.back(), "cell:start");

  // Changed on the made object, not in the template, so the copy below shows that live state is
  // what gets copied.
  made.rect().setSizeDelta({42, 24});
  GameObject& copy = platform::instantiate(made, scene.find("holder"));
  EXPECT_EQ(copy.name(), "cell");
  EXPECT_EQ(copy.rect().sizeDelta(), Vec2(42, 24));
  // An assertion that ends the test here, because the next line dereferences the pointer.
  ASSERT_NE(copy.getComponent<Image>(), nullptr);
  EXPECT_EQ(copy.getComponent<Image>()->color().a, 0.0f);
  // The copy owns an image of its own with the same values, so changing one leaves the other as it
  // is.
  EXPECT_NE(copy.getComponent<Image>(), made.getComponent<Image>());
  // Recorder is not cloneable: it stays behind.
  EXPECT_EQ(copy.getComponent<Recorder>(), nullptr);
}

}  // namespace
