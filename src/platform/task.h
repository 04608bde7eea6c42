// Per-frame tasks: C++20 coroutines that run a step, then wait for the next frame, a time in
// scaled or real seconds, or a condition, and resume. A task is owned by a component, which
// resumes it once per frame (after the per-frame routines); stopping the component's tasks
// destroys their frames. Main thread only.
//
// A task outlives the frame that started it, so it holds what it works on as a Ref, never as a
// reference, and stops when the Ref reads as gone:
//   platform::Task blink(platform::Ref<Image> img) {
//     for (int i = 0; i < 3 && img; ++i) { img->setColor(red); co_await platform::waitSeconds(0.5); ... }
//   }
//   startTask(blink(image));
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class Task;

namespace detail {

// What a suspended task waits for. The scheduler asks `ready()` once per frame.
struct Wait {
  enum class Kind { none, frame, scaledUntil, scaledNear, realUntil, condition, child };
  Kind kind = Kind::none;
  double deadline = 0;                // scaled or real seconds since start
  std::function<bool()> condition;    // resume once it returns true
  std::coroutine_handle<> child;      // a nested task, stepped in place of the parent
  long long suspendFrame = 0;         // a wait never ends in the frame it began
};

struct TaskPromise {
  Wait wait;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;  // parent awaiting this task

  Task get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }
};

}  // namespace detail

// A lazy, move-only coroutine. It does nothing until a component starts it.
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

// `co_await otherTask()` runs the nested task to its end before the parent goes on.
struct ChildAwaiter {
  Task child;
  bool await_ready() const noexcept { return child.done(); }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> parent) noexcept;
  void await_resume() const noexcept {}
};
inline ChildAwaiter operator co_await(Task&& task) { return ChildAwaiter{std::move(task)}; }

// Awaitables. Each sets what the suspended task waits for.
struct WaitAwaiter {
  detail::Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> h) noexcept;
  void await_resume() const noexcept {}
};

// Resumes on the next frame.
WaitAwaiter nextFrame();
// Resumes on the first frame at which `seconds` of scaled time have passed.
WaitAwaiter waitSeconds(double seconds);
// Resumes on the first frame at which `seconds` of real (unscaled) time have passed.
WaitAwaiter waitRealSeconds(double seconds);
// Resumes on the frame nearest to the scaled time `when` (the first frame less than half a frame
// before it or later), so that steps scheduled from one start land on evenly spaced frames
// whatever the frames' jitter, and never drift.
WaitAwaiter waitForFrameNear(double when);
// Resumes on the first frame (this one's check included) at which `condition` is true.
WaitAwaiter waitUntil(std::function<bool()> condition);
// Resumes on the first frame at which `condition` is false.
WaitAwaiter waitWhile(std::function<bool()> condition);

// The running tasks of one owner. Main thread only.
class TaskList {
 public:
  TaskList() = default;
  TaskList(const TaskList&) = delete;
  TaskList& operator=(const TaskList&) = delete;
  ~TaskList() { stopAll(); }

  // Runs the task's first step at once (up to its first wait), as a started task does.
  // Returns an id for stop(); 0 when the task finished in that first step.
  int start(Task task, std::string owner = {});
  void stop(int id);
  void stopAll();
  // Resumes every task whose wait is over. Tasks started during this call first run now.
  void step();
  size_t size() const { return running_.size(); }
  // Real seconds until the first of these tasks is due to resume: 0 for one that waits for the
  // next frame, infinity when every one waits for a condition (conditions change with input,
  // messages and the frames those bring) or a time that scaled time at rest never reaches.
  double secondsUntilDue() const;
  bool empty() const { return running_.empty(); }

 private:
  struct Running {
    int id;
    Task task;
  };
  // Steps a task (and its nested children); false when it has finished.
  bool advance(Task::Handle handle, const std::string& owner);

  std::vector<Running> running_;
  std::string owner_;
  int nextId_ = 1;
  bool stepping_ = false;
  std::vector<int> stoppedWhileStepping_;
};

}  // namespace platform
