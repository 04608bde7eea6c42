// The script runner: each command against a small scene, and the exit codes of bad lines and
// failed expectations.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sstream>
#include <thread>

#include "app/game_statics.h"
#include "app/script_runner.h"
#include "platform/preferences.h"
#include "platform/termination.h"
#include "platform/widgets.h"
#include "settings/features.h"
#include "support/headless_fixture.h"

namespace {

using platform::GameObject;

// Counts taps on its button, records keys, drags and wheel notches, and turns "ready" once
// another thread says so.
struct Counter : platform::Component {
  // Raised by the button's listener, never by update(), so it moves only when a tap reaches okBt.
  int count = 0;
  std::string lastKey;
  float dragDistance = 0;
  float wheel = 0;
  // Points at the fixture's flag. It is atomic because a worker thread sets it while the frame
  // loop reads it for the dump.
  std::atomic<bool>* ready = nullptr;
  void update() override {
    wheel += platform::input::wheelDelta().y;
    // The name stays after the key is released, so a later `expect key escape` still finds it.
    if (platform::input::getKeyDown("escape")) lastKey = "escape";
    // Adds the length of each frame's movement, so this is the path travelled, not the distance
    // between its ends.
    for (auto& t : platform::input::touches())
      if (t.phase == platform::TouchPhase::moved) dragDistance += glm::length(t.deltaPosition);
  }
  void dump(platform::DumpLines& out) const override {
    out.emplace_back("count", std::to_string(count));
    out.emplace_back("key", lastKey);
    // A flag instead of the sum, so a script need not know the exact distance. A sum of exactly
    // 100 still gives 0.
    out.emplace_back("dragged", dragDistance > 100 ? "1" : "0");
    // The cast cuts towards zero, so a part of a notch is dropped; the -3 of the wheel test prints
    // as "-3".
    out.emplace_back("wheel", std::to_string(static_cast<int>(wheel)));
    // A null pointer reads as not ready.
    out.emplace_back("ready", ready && ready->load() ? "1" : "0");
    // A fixed entry that lets a script write `$button` where it means okBt.
    out.emplace_back("button", "okBt");
  }
};

class Script : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    app::resetGameStatics([] { return 10; });
    HeadlessFixture::SetUp();
    openScene([this](platform::Scene& scene, GameObject& canvas) {
      auto& controller = scene.createRoot("Main Camera").addComponent<Counter>();
      controller.ready = &ready;
      // Scripts read this component's dump because it is the controller: the dump prints "scene:
      // test" and goes on with "count: 2".
      scene.setController(controller);
      auto& button = child(canvas, "okBt", {0, 300}, {300, 120});
      button.addComponent<platform::Image>();
      auto& label = child(button, "countTx");
      label.addComponent<platform::Label>().setText("0");
      // The captured references name scene objects, not locals, so they hold after this set-up
      // returns, for as long as those objects live. The count goes up before it is written: the
      // first tap shows "1".
      button.addComponent<platform::Button>().addListener([&controller, &label] {
        label.getComponent<platform::Label>()->setText(std::to_string(++controller.count));
      });
      auto& field = child(canvas, "nameIf", {0, 0}, {400, 80});
      field.addComponent<platform::Image>();
      auto& fieldText = child(field, "nameTx");
      fieldText.addComponent<platform::Label>();
      field.addComponent<platform::InputField>().setTextComponent(&fieldText);
      // There but switched off, unlike the name "nowhere", which no object has; `expect active`
      // gives 0 for both.
      child(canvas, "hiddenPanel").setActive(false);
      // The drag's two ends stand 600 units apart on one row, clear of the button and the field.
      child(canvas, "from", {-300, -300}, {50, 50});
      child(canvas, "to", {300, -300}, {50, 50});
    });
  }

  // Empties both streams first, so a test searches the text of this run alone. The runner is new
  // each time but the scene is not: taps of one run still count in the next.
  int run(const std::string& script) {
    out.str("");
    err.str("");
    app::ScriptRunner runner(*runtime, out, err);
    std::istringstream in(script);
    return runner.run(in);
  }

  std::atomic<bool> ready{false};
  std::ostringstream out, err;
};

TEST_F(Script, CommandsDriveTheGameAndExpectationsPass) {
  // The name is typed with two spaces and both are expected back, so the rest of the line must be
  // kept as written. The tap on nameIf comes before `type` to choose the field that gets the
  // letters.
  const char* script = R"(# taps, keys, drags, preferences and features
frames 2

wait 0.5
tap okBt
tap okBt
expect text countTx 2
expect count 2
tap nameIf
type Anna  Maria
expect text nameTx Anna  Maria
expect active okBt 1
expect active hiddenPanel 0
expect active nowhere 0
key escape
expect key escape
drag from "to"
expect dragged 1
wheel okBt -3
expect wheel -3
pref level 7
pref minTime 1.25
expect pref level 7
expect pref minTime 1.25
expect pref nothing absent
feature chess960 1
expect scene test
dump
dump features
)";
  ASSERT_EQ(run(script), 0) << err.str();
  // Read straight from the preferences, beside the script's own `expect pref`. The default 0
  // differs from the expected value, so a key that was not written fails here.
  EXPECT_EQ(platform::prefs::getInt("level", 0), 7);
  EXPECT_FLOAT_EQ(platform::prefs::getFloat("minTime", 0), 1.25f);
  EXPECT_TRUE(settings::features::chess960);
  // `feature` must do both: change the value in memory and store it under the feature's name.
  EXPECT_EQ(platform::prefs::getInt("chess960", 0), 1);
  EXPECT_NE(out.str().find("scene: test\ncount: 2\n"), std::string::npos);
  EXPECT_NE(out.str().find("chess960: 1\n"), std::string::npos);
}

TEST_F(Script, MalformedLinesExitTwoWithTheirLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"frames 1\nbogus\n", "line 2"},
      {"frames many\n", "line 1"},
      {"\n# comment\nwait\n", "line 3"},
      {"expect active okBt 2\n", "line 1"},
      {"scene nowhere\n", "line 1"},
      {"pref level high\n", "line 1"},
      {"feature nosuchfield 1\n", "line 1"},
      {"until count\n", "line 1"},
      {"wheel okBt many\n", "line 1"},
      {"wheel okBt -1e300\n", "line 1"},
      // Numbers without bounds and keys the preferences cannot hold.
      {"wait 1e300\n", "line 1"},
      {"wait 3601\n", "line 1"},
      {"until count 1 1e300\n", "line 1"},
      {"pref \xff\xfe 1\n", "line 1"},
      {"pref minTime 1e300\n", "line 1"},
  };
  for (auto& [script, where] : cases) {
    EXPECT_EQ(run(script), 2) << script;
    EXPECT_NE(err.str().find(where), std::string::npos) << script << " -> " << err.str();
  }
}

// Any white space is blank: a line of vertical tabs, form feeds or carriage returns is skipped,
// and separates words like a space.
TEST_F(Script, EveryWhiteSpaceIsBlank) {
  // All six scripts run in one scene and only the last one taps, which is why it can expect a
  // count of 1.
  const char* scripts[] = {"\v\n", "\f\n", "\r\r\n", " \t\v\f\r\n", "\v# comment\n",
                           "tap\vokBt\f\nexpect\vcount 1\r\n"};
  for (const char* script : scripts) EXPECT_EQ(run(script), 0) << err.str();
}

// A script read from an endless source stops at a line of 64 KiB instead of growing for ever.
TEST_F(Script, EndlessLineIsRefused) {
  EXPECT_EQ(run("frames 1\n" + std::string(70000, 'x')), 2);
  EXPECT_NE(err.str().find("line 2: longer than"), std::string::npos) << err.str();
}

TEST_F(Script, FailedExpectationsExitOneWithTheActualValue) {
  // The cases share one scene and their order matters: the tap in the first leaves the count at 1,
  // and the second and the `until` case expect that 1 in their messages. An absent preference is
  // not equal to 0, and the screenshot fails because a headless run has no window.
  const std::pair<const char*, const char*> cases[] = {
      {"tap okBt\nexpect text countTx 5\n", "\"1\""},
      {"expect count 3\n", "count is 1"},
      {"expect active hiddenPanel 1\n", "inactive"},
      {"expect log no such line\n", "no log line"},
      {"pref level 3\nexpect pref level 4\n", "pref level is 3"},
      {"expect pref nothing 0\n", "pref nothing is absent"},
      {"tap missingBt\n", "no active object named missingBt"},
      {"until count 9 0.2\n", "count is 1, not 9"},
      {"screenshot /tmp/never.png\n", "window"},
  };
  for (auto& [script, actual] : cases) {
    EXPECT_EQ(run(script), 1) << script;
    EXPECT_NE(err.str().find(actual), std::string::npos) << script << " -> " << err.str();
  }
}

TEST_F(Script, UntilRunsFramesWhileAnotherThreadWorks) {
  // The worker touches only the atomic flag, never the runtime, which stays with this thread.
  std::thread worker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ready = true;
  });
  // Waits for the dump's "ready" to become 1, for at most 10 seconds; the worker needs about a
  // tenth of one.
  int code = run("until ready 1 10\nexpect ready 1\n");
  // Joined before the check, since destroying a thread that is still joinable ends the whole
  // program.
  worker.join();
  EXPECT_EQ(code, 0) << err.str();
}

TEST_F(Script, QuitEndsTheScriptAndTheRestIsNotRun) {
  // The count is 0, so the second line would give exit code 1 if it were run.
  EXPECT_EQ(run("quit\nexpect count 99\n"), 0);
  EXPECT_TRUE(runtime->quitRequested());
}

// The count runs on through the first script: the break leaves it at 3, two times two taps make 7,
// and the body of `repeat 0` is skipped, so it stays 7.
TEST_F(Script, LoopsRepeatAndBreakAndDumpValuesStandForNames) {
  // "$button" is the dump's name of the button; the loop stops at the third tap.
  EXPECT_EQ(run("repeat 10\n  tap $button\n  break count 3\nend\nexpect count 3\n"
                "repeat 2\n  repeat 2\n    tap okBt\n  end\nend\nexpect count 7\nrepeat 0\ntap okBt\nend\nexpect count 7\n"),
            0)
      << err.str();
  // The message names the line of the open `repeat`, not the end of the script where the missing
  // `end` is noticed.
  EXPECT_EQ(run("repeat 2\ntap okBt\n"), 2);
  EXPECT_NE(err.str().find("line 1: repeat without end"), std::string::npos);
  EXPECT_EQ(run("end\n"), 2);
  // Exit code 1, not 2: the line is well formed, and the name is looked up in the dump only when
  // the line runs.
  EXPECT_EQ(run("tap $nothing\n"), 1);
  EXPECT_NE(err.str().find("dump has no key nothing"), std::string::npos);
}

}  // namespace

namespace {

// The limit lies at a million passes in a row without a frame. 1001 times 1000 inner passes go
// beyond it; 1000 times 999 inner and 1000 outer ones make exactly a million and still pass. One
// frame in each outer pass is enough to let the same 1001 by 1000 loop finish.
TEST_F(Script, LoopsThatSpinWithoutAFrameStopWithAnError) {
  struct Row {
    const char* what;
    const char* script;
    int code;
  } rows[] = {
      {"a million and a thousand passes, no frame", "repeat 1001\n repeat 1000\n  expect count 0\n end\nend\n", 2},
      {"endless-looking empty loops", "repeat 10000000\n repeat 10000000\n end\nend\n", 2},
      {"a million passes, no frame", "repeat 1000\n repeat 999\n end\nend\n", 0},
      {"a frame in each outer pass", "repeat 1001\n frames 1\n repeat 1000\n end\nend\n", 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(run(row.script), row.code) << row.what << ": " << err.str();
    if (row.code == 2) {
      EXPECT_NE(err.str().find("passes without a frame"), std::string::npos) << row.what << ": " << err.str();
    }
  }
}

TEST_F(Script, CtrlQEndsTheScript) {
  EXPECT_EQ(run("key ctrl+q\nexpect count 99\n"), 0);
  EXPECT_TRUE(runtime->quitRequested());
}

// The handler only notes the signal; the frame loop takes it as a quit.
TEST_F(Script, ATerminationSignalEndsTheScript) {
  // Must come before the raise: by default SIGTERM would end the test process.
  platform::termination::installHandler();
  std::raise(SIGTERM);
  EXPECT_EQ(run("frames 5\nexpect count 99\n"), 0);
  EXPECT_TRUE(runtime->quitRequested());
  // Clears the noted signal, which would otherwise make the next test's frame loop quit; then both
  // signals get their default action back.
  platform::termination::reset();
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace
