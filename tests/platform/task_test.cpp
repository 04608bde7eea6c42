// Tasks: each kind of wait, frame by frame; stopping; delayed calls; nested tasks; failures; how
// long until the next one is due (what a resting window sleeps for).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/frame_time.h"
#include "platform/task.h"
#include "support/headless_fixture.h"

namespace {

using platform::Task;

// An empty component will do, because the calls under test (startTask, invoke, stopAllTasks and
// the rest) come from the Component base.
struct Owner : platform::Component {};

class Tasks : public testing_support::HeadlessFixture {
 protected:
  // Opens a scene with one Owner below the canvas, then looks it up by name. The pointer is a raw
  // one, so it is good only while that scene and object live.
  void SetUp() override {
    HeadlessFixture::SetUp();
    openScene([](platform::Scene&, platform::GameObject& canvas) { child(canvas, "owner").addComponent<Owner>(); });
    owner = runtime->find("owner")->getComponent<Owner>();
  }
  Owner* owner = nullptr;
};

// Never returns, so it ends only by being stopped. It counts one step at the start and one per
// frame after that, so n frames leave 1 + n. The counter is held by reference and must outlive the
// task.
Task countFrames(int& steps) {
  for (;;) {
    ++steps;
    co_await platform::nextFrame();
  }
}

TEST_F(Tasks, StartedTaskRunsItsFirstStepAtOnceThenOneStepPerFrame) {
  int steps = 0;
  owner->startTask(countFrames(steps));
  EXPECT_EQ(steps, 1);
  frames(3);
  EXPECT_EQ(steps, 4);
  owner->stopAllTasks();
  frames(2);
  EXPECT_EQ(steps, 4);
}

// Both branches differ only in the clock they wait on. The flag is set in the step that resumes
// after the wait.
Task waitThenMark(double seconds, bool real, bool& done) {
  if (real) co_await platform::waitRealSeconds(seconds);
  else co_await platform::waitSeconds(seconds);
  done = true;
}

TEST_F(Tasks, ScaledWaitsStopWithTimeButRealWaitsGoOn) {
  bool scaledDone = false, realDone = false;
  owner->startTask(waitThenMark(0.5, false, scaledDone));
  owner->startTask(waitThenMark(0.5, true, realDone));
  // 29/60 is about 0.483 s, one frame short of the 0.5 s both tasks wait for.
  frames(29);
  EXPECT_FALSE(scaledDone);
  EXPECT_FALSE(realDone);
  frames(1);  // 30 frames of 1/60 s
  EXPECT_TRUE(scaledDone);
  EXPECT_TRUE(realDone);

  scaledDone = realDone = false;
  platform::frametime::setTimeScale(0);
  owner->startTask(waitThenMark(0.5, false, scaledDone));
  owner->startTask(waitThenMark(0.5, true, realDone));
  // 40 frames are about 0.67 s of real time, enough for the real wait, while the scaled clock
  // gains nothing.
  frames(40);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  platform::frametime::setTimeScale(1);
  // The scaled wait still needs its whole 0.5 s, which is 30 frames at normal speed; none of the
  // 40 stopped frames counted.
  frames(30);
  EXPECT_TRUE(scaledDone);
}

Task conditionWaits(bool& flag, int& stage) {
  // The condition reads the caller's variable through a reference, so a change made between frames
  // is seen at the next check.
  co_await platform::waitUntil([&] { return flag; });
  stage = 1;
  co_await platform::waitWhile([&] { return flag; });
  stage = 2;
}

TEST_F(Tasks, UntilAndWhileResumeOnTheFrameTheConditionTurns) {
  bool flag = false;
  int stage = 0;
  owner->startTask(conditionWaits(flag, stage));
  frames(5);
  EXPECT_EQ(stage, 0);
  flag = true;
  frames(1);
  EXPECT_EQ(stage, 1);
  frames(3);
  EXPECT_EQ(stage, 1);
  flag = false;
  frames(1);
  EXPECT_EQ(stage, 2);
}

Task inner(std::vector<int>& trace) {
  trace.push_back(1);
  co_await platform::nextFrame();
  trace.push_back(2);
}

Task outer(std::vector<int>& trace) {
  trace.push_back(0);
  // The inner task runs its first step inside this await, which is why the trace already holds 0
  // and 1 before any frame has run.
  co_await inner(trace);
  trace.push_back(3);  // in the same frame as the inner task's end
}

TEST_F(Tasks, NestedTaskRunsToItsEndBeforeTheParentGoesOn) {
  std::vector<int> trace;
  owner->startTask(outer(trace));
  EXPECT_EQ(trace, (std::vector<int>{0, 1}));
  frames(1);
  EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3}));
}

// Throws only after a wait, so the exception arises while a frame resumes the task and not inside
// startTask.
Task failing() {
  co_await platform::nextFrame();
  throw std::runtime_error("board missing");
}

TEST_F(Tasks, FailureIsLoggedAndEndsOnlyThatTask) {
  int steps = 0;
  owner->startTask(failing());
  owner->startTask(countFrames(steps));
  frames(2);
  EXPECT_TRUE(platform::log::contains("board missing"));
  EXPECT_EQ(owner->runningTaskCount(), 1u);
  // 1 step at the start plus 2 frames: the other task's failure cost this one no frame.
  EXPECT_EQ(steps, 3);
}

Task stopsItsOwner(Owner& o, int& after) {
  co_await platform::nextFrame();
  // The task stops itself while it is running. Its coroutine state has to last until the step
  // suspends at the next await, and it must not be resumed from there.
  o.stopAllTasks();
  co_await platform::nextFrame();
  ++after;
}

TEST_F(Tasks, StopAllFromInsideATaskStopsEveryTaskOfTheOwner) {
  int steps = 0, after = 0;
  owner->startTask(stopsItsOwner(*owner, after));
  owner->startTask(countFrames(steps));
  frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(owner->runningTaskCount(), 0u);
}

// Hiding the owner or its parent stops its tasks and cancels its delayed calls, for good.
TEST_F(Tasks, HidingTheOwnerOrAParentStopsTasksAndDelayedCallsForGood) {
  // The first round hides the object itself, the second an ancestor. The second also shows that an
  // owner hidden and shown again can start new tasks.
  for (const char* hidden : {"owner", "Canvas"}) {
    int steps = 0, calls = 0;
    owner->startTask(countFrames(steps));
    owner->invoke("later", 0.1, [&] { ++calls; });
    runtime->find(hidden)->setActive(false);
    frames(2);
    runtime->find(hidden)->setActive(true);
    // The call was due after 0.1 s, or 6 frames. 30 frames give it ample time to fire if it had
    // merely been paused.
    frames(30);
    EXPECT_EQ(owner->runningTaskCount(), 0u) << hidden;
    EXPECT_FALSE(owner->isInvoking("later")) << hidden;
    EXPECT_EQ(steps, 1) << hidden;
    EXPECT_EQ(calls, 0) << hidden;
  }
}

TEST_F(Tasks, DelayedCallsRunOnceWhenDueAndCanBeCancelled) {
  int calls = 0, cancelled = 0;
  owner->invoke("tick", 0.25, [&] { ++calls; });
  owner->invoke("never", 0.1, [&] { ++cancelled; });
  EXPECT_TRUE(owner->isInvoking("never"));
  owner->cancelInvoke("never");
  EXPECT_FALSE(owner->isInvoking("never"));
  // 14/60 is about 0.233 s, still short of 0.25 s, but well past the 0.1 s of the cancelled call.
  frames(14);
  EXPECT_EQ(calls, 0);
  frames(1);  // 15 frames = 0.25 s
  EXPECT_EQ(calls, 1);
  frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cancelled, 0);
}

Task onTheFrameClock(double step, int steps, std::vector<int64_t>& frames) {
  const double start = platform::frametime::time();
  for (int k = 1; k <= steps; ++k) {
    // Each target is counted from the start and not from the last wake-up, so rounding to a frame
    // never adds up over the steps.
    co_await platform::waitForFrameNear(start + k * step);
    frames.push_back(platform::frametime::frameCount());
  }
}

// A step a hair longer than two frames (as a float rounds 1/30) still lands on every second frame,
// where a wait measured from the last step would slip to the third.
TEST_F(Tasks, StepsOnTheFrameClockLandOnEvenlySpacedFramesWithoutDrift) {
  std::vector<int64_t> landed;
  const int64_t start = platform::frametime::frameCount();
  owner->startTask(onTheFrameClock(0.033333335, 17, landed));
  // The 17th target is 17 * 0.033333335 = 0.566666695 s, a hair after frame 34 at 0.566666667 s.
  // Frame 34 is still the nearest, and 40 frames leave room for it.
  frames(40);
  ASSERT_EQ(landed.size(), 17u);
  for (size_t k = 0; k < landed.size(); ++k) EXPECT_EQ(landed[k] - start, 2 * static_cast<int64_t>(k + 1)) << k;
}

Task nested(double seconds) { co_await platform::waitRealSeconds(seconds); }
// Has no wait of its own: the due time has to be found in the task it awaits.
Task awaitingNested(double seconds) { co_await nested(seconds); }

TEST_F(Tasks, TheNextDueTimeIsTheSoonestWaitOfAnyTaskOrCall) {
  // Infinity means that no moment can be named: nothing is waiting, a condition may turn at any
  // time, or the scaled clock stands still.
  constexpr double never = std::numeric_limits<double>::infinity();
  bool flag = false, done = false;
  int steps = 0, stage = 0;
  struct Case {
    const char* what;
    std::function<void()> start;
    double due;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, never},
      {"a condition", [&] { owner->startTask(conditionWaits(flag, stage)); }, never},
      {"the next frame", [&] { owner->startTask(countFrames(steps)); }, 0},
      {"real seconds", [&] { owner->startTask(waitThenMark(0.5, true, done)); }, 0.5},
      {"scaled seconds at half speed",
       [&] {
         // At half speed 0.5 scaled seconds take 0.5 / 0.5 = 1 real second, and the due time is in
         // real seconds.
         platform::frametime::setTimeScale(0.5);
         owner->startTask(waitThenMark(0.5, false, done));
       },
       1.0},
      {"scaled seconds, time stopped",
       [&] {
         platform::frametime::setTimeScale(0);
         owner->startTask(waitThenMark(0.5, false, done));
       },
       never},
      {"a nested task's wait", [&] { owner->startTask(awaitingNested(0.75)); }, 0.75},
      {"a delayed call and a longer wait",
       [&] {
         owner->invoke("soon", 0.25, [] {});
         owner->startTask(waitThenMark(2, true, done));
       },
       0.25},
  };
  frames(1);  // every component started
  for (const Case& c : cases) {
    c.start();
    // Read with no frame in between: starting a task runs it up to its first wait, so the due time
    // is known at once and is still the full length.
    const double due = owner->secondsUntilDue();
    // Infinity needs its own check, as the difference of two infinities is NaN and is near
    // nothing.
    if (std::isinf(c.due)) EXPECT_TRUE(std::isinf(due)) << c.what << ": " << due;
    else EXPECT_NEAR(due, c.due, 1e-9) << c.what;
    EXPECT_EQ(runtime->secondsUntilDue(), due) << c.what;
    // Each case must begin with no waits and at normal speed. A 0.5 s wait left over, for one,
    // would hide the nested task's 0.75 s.
    owner->stopAllTasks();
    owner->cancelAllInvokes();
    platform::frametime::setTimeScale(1);
  }
  // One frame on, a second's wait has a second less one frame to go.
  owner->startTask(waitThenMark(1, true, done));
  frames(1);
  EXPECT_NEAR(runtime->secondsUntilDue(), 1 - 1.0 / 60, 1e-9);
}

}  // namespace
