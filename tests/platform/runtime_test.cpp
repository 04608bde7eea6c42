// The frame loop: lifecycle order, the message bus, scene loads, kept objects, button presses, a
// window's first frame of a scene.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/message_bus.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;

// Exercises the frame loop with components that write down what is called on them. Tests build a
// scene, queue input, messages or scene loads, and run frames one at a time, because such work
// takes effect inside a frame and not at the call. Most tests share a headless fixture; the last
// one creates its own runtime for each kind of backend.
struct Lifecycle : platform::Component {
  // Set by the test after addComponent returns, so awake, which writes through it, must not run
  // before the scene builder has finished with the component.
  std::vector<std::string>* log = nullptr;
  int updates = 0, renders = 0;
  void awake() override { log->push_back("awake"); }
  void start() override { log->push_back("start"); }
  void update() override { ++updates; }
  void afterRender() override { ++renders; }
  void onDestroy() override { log->push_back("destroy"); }
  void onQuit() override { log->push_back("quit"); }
  void onFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
  void onMessage(const std::string& op, const std::string& text) override { log->push_back(op + "=" + text); }
};

// The logs used by the tests are members of the fixture, so a component's pointer to one stays
// valid after the test body has returned.
class RuntimeLoop : public testing_support::HeadlessFixture {};

TEST_F(RuntimeLoop, ControllerLifecycleRunsInOrder) {
  auto& log = events;
  openScene([&](platform::Scene& scene, GameObject&) {
    auto& c = scene.createRoot("Main Camera").addComponent<Lifecycle>();
    c.log = &log;
  });
  // Opening the scene wakes the component, but start waits for its first frame and then runs only
  // once over the three frames.
  EXPECT_EQ(log, std::vector<std::string>{"awake"});
  frames(3);
  auto* c = runtime->find("Main Camera")->getComponent<Lifecycle>();
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "start"}));
  EXPECT_EQ(c->updates, 3);
  EXPECT_EQ(c->renders, 3);
  backend->simulateFocus(false);
  frames(1);
  // At this point shutdown has added quit but no destroy entry.
  runtime->shutdown();
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "start", "blur", "quit"}));
}

TEST_F(RuntimeLoop, MessagesFromAnyThreadArriveBetweenFramesOnTheMainThread) {
  auto& log = events;
  openScene([&](platform::Scene& scene, GameObject&) {
    scene.createRoot("Main Camera").addComponent<Lifecycle>().log = &log;
  });
  frames(1);
  std::thread poster([] {
    platform::messages::post("Main Camera", "OnConnected", "peer");
    platform::messages::post("nobody", "Lost", "");
    platform::messages::post("Main Camera", "OnReadMessage", "e2e4");
  });
  // After the join all three posts are certainly queued, so start still being the last entry
  // proves that posting alone delivers nothing.
  poster.join();
  EXPECT_EQ(log.back(), "start");  // nothing is delivered outside a frame
  frames(1);
  // The message to the missing object is logged and skipped; the one queued after it still
  // arrives, and the order is kept.
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>{"OnConnected=peer", "OnReadMessage=e2e4"}));
  EXPECT_TRUE(platform::log::contains("Message Lost for a missing object: nobody"));
}

// The window backend rests between frames when nothing changes; a post from another thread
// must reach its waker, and a removed waker is never called again.
TEST_F(RuntimeLoop, EveryPostRunsTheWakerUntilItIsRemoved) {
  // Atomic because the waker runs on the posting thread.
  std::atomic<int> wakes = 0;
  platform::messages::setWaker([&] { ++wakes; });
  std::thread poster([] {
    platform::messages::post("Main Camera", "OnConnected", "peer");
    platform::messages::post("Main Camera", "OnReadMessage", "e2e4");
  });
  poster.join();
  EXPECT_EQ(wakes, 2);
  // The waker refers to a local variable, so it also has to be gone before the test returns.
  platform::messages::setWaker({});
  platform::messages::post("Main Camera", "OnReadMessage", "e7e5");
  EXPECT_EQ(wakes, 2);
}

TEST_F(RuntimeLoop, SceneLoadsAtTheEndOfTheFrameAndKeptObjectsSurvive) {
  auto& firstLog = events;
  auto& keptLog = moreEvents;
  platform::scenes::registerBuilder("second", [](platform::Scene& scene) { scene.createRoot("secondRoot"); });
  openScene([&](platform::Scene& scene, GameObject&) {
    scene.createRoot("controller").addComponent<Lifecycle>().log = &firstLog;
    scene.createRoot("sound").addComponent<Lifecycle>().log = &keptLog;
  });
  frames(1);
  runtime->keepAcrossScenes(*runtime->find("sound"));
  // Only requests the change: the old scene and its objects stay usable until the end of the
  // frame, so code that calls load can finish its work.
  platform::scenes::load("second");
  EXPECT_EQ(platform::scenes::currentName(), "test");
  EXPECT_NE(runtime->find("controller"), nullptr);
  frames(1);
  EXPECT_EQ(platform::scenes::currentName(), "second");
  EXPECT_EQ(runtime->find("controller"), nullptr);
  EXPECT_EQ(firstLog.back(), "destroy");
  ASSERT_NE(runtime->find("sound"), nullptr);
  // The kept object is carried over and not destroyed and rebuilt, so its log must hold no destroy
  // entry.
  EXPECT_EQ(std::count(keptLog.begin(), keptLog.end(), "destroy"), 0);
  // An unknown name is logged and the current scene stays loaded.
  platform::scenes::load("no such scene");
  frames(1);
  EXPECT_EQ(platform::scenes::currentName(), "second");
  EXPECT_TRUE(platform::log::contains("Unknown scene: no such scene"));
}

TEST_F(RuntimeLoop, ButtonClicksOnlyWhenPressAndReleaseLandOnIt) {
  int clicks = 0;
  openScene([&](platform::Scene&, GameObject& canvas) {
    auto& b = child(canvas, "okBt", {0, 0}, {200, 100});
    b.addComponent<platform::Image>();
    b.addComponent<platform::Button>().addListener([&] { ++clicks; });
  });
  // The button is 200 by 100 around the middle of the canvas, so half the screen size hits it and
  // the point {5, 5} used below does not.
  const platform::Vec2 centre = platform::screen::size() / 2.0f;
  auto touch = [&](platform::InputEvent::Kind kind, platform::Vec2 at) {
    platform::input::queue({kind, 0, at, {}});
    // One frame per event, so that the pressed state can be seen between finger down and finger
    // up.
    frames(1);
  };
  touch(platform::InputEvent::Kind::fingerDown, centre);
  EXPECT_TRUE(runtime->find("okBt")->getComponent<platform::Button>()->pressed());
  touch(platform::InputEvent::Kind::fingerUp, centre);
  EXPECT_EQ(clicks, 1);
  // Released elsewhere: no click.
  touch(platform::InputEvent::Kind::fingerDown, centre);
  touch(platform::InputEvent::Kind::fingerUp, {5, 5});
  EXPECT_EQ(clicks, 1);
  // Not interactable: no click.
  runtime->find("okBt")->getComponent<platform::Button>()->setInteractable(false);
  touch(platform::InputEvent::Kind::fingerDown, centre);
  touch(platform::InputEvent::Kind::fingerUp, centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RuntimeLoop, TouchPhasesRunBeganMovedStationaryEnded) {
  openScene([](platform::Scene&, GameObject&) {});
  using K = platform::InputEvent::Kind;
  std::vector<platform::TouchPhase> phases;
  auto step = [&] {
    frames(1);
    // With no touch present there is no phase to read, so canceled is recorded as a marker for an
    // empty frame.
    phases.push_back(platform::input::touchCount() ? platform::input::getTouch(0).phase : platform::TouchPhase::canceled);
  };
  platform::input::queue({K::fingerDown, 0, {10, 10}, {}});
  // Both events wait in one batch, yet a short tap must not vanish: the first frame shows began
  // and the next one ended.
  platform::input::queue({K::fingerUp, 0, {10, 10}, {}});  // same batch: ends in the next frame
  step();
  step();
  platform::input::queue({K::fingerDown, 0, {10, 10}, {}});
  step();
  platform::input::queue({K::fingerMove, 0, {20, 10}, {}});
  step();
  step();
  platform::input::queue({K::fingerUp, 0, {20, 10}, {}});
  step();
  step();
  using P = platform::TouchPhase;
  // The first two entries are the tap from one batch. Stationary comes from the step with no event
  // queued, and the final canceled is the marker for no touch.
  EXPECT_EQ(phases, (std::vector<P>{P::began, P::ended, P::began, P::moved, P::stationary, P::ended, P::canceled}));
}

}  // namespace

TEST_F(RuntimeLoop, InputFieldCountsLettersNotBytesAndKeepsItsContentType) {
  openScene([](platform::Scene&, GameObject& canvas) { child(canvas, "nameIf").addComponent<platform::InputField>(); });
  auto& field = *runtime->find("nameIf")->getComponent<platform::InputField>();
  field.focus();
  field.characterLimit = 4;
  // The ü takes two bytes in UTF-8, so the four letters kept are five bytes long. A limit counted
  // in bytes would have stopped at Jür.
  field.type("Jürgen");
  EXPECT_EQ(field.text(), "Jürg");
  field.backspace();
  field.backspace();
  // The third backspace has to remove both bytes of the ü; taking one would leave a broken
  // character behind the J.
  field.backspace();
  EXPECT_EQ(field.text(), "J");
  EXPECT_EQ(field.caret(), 1u);

  field.setText("");
  // Zero means no limit. For whole numbers the letter a is dropped, and so is the second minus,
  // since a sign is accepted only at the front.
  field.characterLimit = 0;
  field.contentType = platform::ContentType::integerNumber;
  field.type("-1a2-3");
  EXPECT_EQ(field.text(), "-123");
}

namespace {

// Builds its picture in its after-render step, as the game screens build their pieces.
struct BuildsAfterRender : platform::Component {
  void afterRender() override {
    // The check keeps later frames from adding another child each time.
    if (!gameObject().find("built")) platform::addChild(gameObject(), "built").addComponent<platform::Image>();
  }
};

// Differs from the headless backend only in what headless() answers; drawing and frame counting
// are inherited, so the runtime alone causes any difference.
struct WindowLikeBackend : platform::headless::HeadlessBackend {
  bool headless() const override { return false; }
};

// In a window a scene's first frame already shows what its after-render step builds; headless
// frames keep their order (render, then after-render).
TEST(FirstFrameOfAScene, AWindowShowsWhatTheAfterRenderStepBuilt) {
  for (const bool window : {true, false}) {
    platform::log::setEcho(false);
    std::unique_ptr<platform::headless::HeadlessBackend> backend =
        window ? std::make_unique<WindowLikeBackend>() : std::make_unique<platform::headless::HeadlessBackend>();
    // Declared after the backend it refers to, so it is destroyed first.
    platform::Runtime runtime(*backend);
    platform::scenes::registerBuilder("first", [](platform::Scene& scene) {
      auto& canvas = scene.createRoot("Canvas");
      canvas.addComponent<platform::Canvas>();
      canvas.addComponent<BuildsAfterRender>();
    });
    ASSERT_TRUE(runtime.loadSceneNow("first"));
    runtime.frame();
    // One rendered frame is counted in both modes, so the window's first frame must include the
    // built child without being counted as two.
    EXPECT_EQ(backend->renderedFrames(), 1) << window;
    EXPECT_EQ(backend->drawList().find("built") != nullptr, window) << window;
    runtime.frame();
    // By the second frame the child exists before rendering starts, so both modes show it.
    EXPECT_NE(backend->drawList().find("built"), nullptr) << window;
  }
}

}  // namespace
