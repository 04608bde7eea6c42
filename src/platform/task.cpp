/*
 * Runs coroutines step by step, each suspended one describing what it waits for. A co_await stores
 * a Wait in the coroutine's promise; TaskList::step() hands its tasks to advance(), which asks
 * ready() about that Wait and resumes the coroutine once it is over. A nested task hangs below its
 * parent's Wait, so advance() goes down to the innermost one first. During a step, stops are only
 * noted and carried out after the loop, because a coroutine must not be destroyed while it
 * executes.
 */
#include "platform/task.h"

#include <algorithm>
#include <limits>

#include "platform/frame_time.h"
#include "platform/log.h"

namespace platform {
namespace detail {

Task TaskPromise::get_return_object() { return Task(Task::Handle::from_promise(*this)); }

}  // namespace detail

namespace {

using detail::Wait;

bool ready(const Wait& w) {
  // A task that has not run yet has this default wait, and must pass before the frame check to
  // take its first step at once.
  if (w.kind == Wait::Kind::none) return true;
  if (frametime::frameCount() <= w.suspendFrame) return false;
  switch (w.kind) {
    case Wait::Kind::none:
    case Wait::Kind::frame: return true;
    // A small tolerance keeps sums of 1/60 steps from missing a deadline by rounding.
    case Wait::Kind::scaledUntil: return frametime::time() >= w.deadline - 1e-9;
    // With frames of 0.02 s and a deadline of 1.00, a frame at 0.991 resumes, being past 0.99; one
    // at 0.985 leaves it to the next.
    case Wait::Kind::scaledNear: return frametime::time() >= w.deadline - frametime::deltaTime() / 2;
    case Wait::Kind::realUntil: return frametime::unscaledTime() >= w.deadline - 1e-9;
    case Wait::Kind::condition: return !w.condition || w.condition();
    case Wait::Kind::child: return false;
  }
  return true;
}

void reportFailure(const std::exception_ptr& error, const std::string& owner) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    log::error("Task of " + owner + " failed: " + e.what());
  } catch (...) {
    log::error("Task of " + owner + " failed");
  }
}

// Real seconds until `w` is over, by the rules of TaskList::secondsUntilDue.
double secondsUntil(const Wait& w) {
  constexpr double never = std::numeric_limits<double>::infinity();
  switch (w.kind) {
    case Wait::Kind::none:
    case Wait::Kind::frame: return 0;
    case Wait::Kind::scaledUntil:
    case Wait::Kind::scaledNear: {
      const double scale = frametime::timeScale();
      // One scaled second left at scale 0.5 takes two real seconds; at scale 0 the deadline stays
      // out of reach, and nothing is divided by zero.
      return scale > 0 ? std::max(0.0, (w.deadline - frametime::time()) / scale) : never;
    }
    case Wait::Kind::realUntil: return std::max(0.0, w.deadline - frametime::unscaledTime());
    case Wait::Kind::condition: return never;
    case Wait::Kind::child:
      // A parent is due when its innermost child is, so this follows the chain down.
      return w.child ? secondsUntil(Task::Handle::from_address(w.child.address()).promise().wait) : 0;
  }
  return 0;
}

}  // namespace

double TaskList::secondsUntilDue() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const Running& r : running_)
    if (r.task.handle()) soonest = std::min(soonest, secondsUntil(r.task.handle().promise().wait));
  return soonest;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<detail::TaskPromise> h) noexcept {
  // The stamp makes even a wait of zero seconds last until a later frame.
  wait.suspendFrame = frametime::frameCount();
  h.promise().wait = std::move(wait);
}

void ChildAwaiter::await_suspend(std::coroutine_handle<detail::TaskPromise> parent) noexcept {
  // Taken out of the awaiter, whose Task would otherwise destroy the frame too; advance() destroys
  // it when the child has finished.
  auto h = child.release();
  h.promise().continuation = parent;
  Wait w;
  w.kind = Wait::Kind::child;
  w.child = h;
  parent.promise().wait = std::move(w);
}


WaitAwaiter nextFrame() {
  Wait w;
  w.kind = Wait::Kind::frame;
  return {std::move(w)};
}

WaitAwaiter waitSeconds(double seconds) {
  Wait w;
  w.kind = Wait::Kind::scaledUntil;
  // Counted from this call, not from the co_await.
  w.deadline = frametime::time() + seconds;
  return {std::move(w)};
}

WaitAwaiter waitForFrameNear(double when) {
  Wait w;
  w.kind = Wait::Kind::scaledNear;
  w.deadline = when;
  return {std::move(w)};
}

WaitAwaiter waitRealSeconds(double seconds) {
  Wait w;
  w.kind = Wait::Kind::realUntil;
  w.deadline = frametime::unscaledTime() + seconds;
  return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
  Wait w;
  w.kind = Wait::Kind::condition;
  w.condition = std::move(condition);
  return {std::move(w)};
}

WaitAwaiter waitWhile(std::function<bool()> condition) {
  return waitUntil([c = std::move(condition)] { return !c(); });
}

// Resumes `handle` if its wait is over, stepping a nested child in its place. A child that
// finishes resumes its parent in the same frame. Returns false once `handle` has finished.
bool TaskList::advance(Task::Handle handle, const std::string& owner) {
  auto& promise = handle.promise();
  for (;;) {
    if (promise.wait.kind == Wait::Kind::child) {
      auto child = Task::Handle::from_address(promise.wait.child.address());
      // A child that failed has been logged and counts as finished here, so the parent goes on
      // without seeing the exception.
      if (advance(child, owner)) return true;
      child.destroy();
      promise.wait = Wait{};
    } else if (!ready(promise.wait)) {
      return true;
    }
    handle.resume();
    if (handle.done()) {
      if (promise.error) reportFailure(promise.error, owner);
      return false;
    }
    if (promise.wait.kind != Wait::Kind::child) return true;
    // A child was just awaited: it runs its first step now, like a started task.
  }
}

int TaskList::start(Task task, std::string owner) {
  if (!task.valid()) return 0;
  if (!owner.empty()) owner_ = std::move(owner);
  auto handle = task.handle();
  // A task that ends in its first step never enters the list; its frame goes with the local
  // `task`.
  if (!advance(handle, owner_)) return 0;
  int id = nextId_++;
  running_.push_back({id, std::move(task)});
  return id;
}

void TaskList::stop(int id) {
  if (stepping_) {
    stoppedWhileStepping_.push_back(id);
    return;
  }
  std::erase_if(running_, [id](const Running& r) { return r.id == id; });
}

void TaskList::stopAll() {
  if (stepping_) {
    // Covers the tasks listed now; one started later in the same step keeps running.
    for (auto& r : running_) stoppedWhileStepping_.push_back(r.id);
    return;
  }
  // Destroying a frame may destroy objects that stop other tasks: move the list out first.
  auto old = std::move(running_);
  running_.clear();
  old.clear();
}

void TaskList::step() {
  stepping_ = true;
  // Index loop: tasks started during the step append to the list and are not stepped again.
  size_t count = running_.size();
  for (size_t i = 0; i < count && i < running_.size(); ++i) {
    // The id and handle are copied because a task started inside advance() can make the vector
    // reallocate, which would invalidate a reference to the element.
    int id = running_[i].id;
    if (std::find(stoppedWhileStepping_.begin(), stoppedWhileStepping_.end(), id) != stoppedWhileStepping_.end())
      continue;
    auto handle = running_[i].task.handle();
    if (!advance(handle, owner_)) stoppedWhileStepping_.push_back(id);
  }
  stepping_ = false;
  auto stopped = std::move(stoppedWhileStepping_);
  stoppedWhileStepping_.clear();
  std::erase_if(running_, [&](const Running& r) {
    return std::find(stopped.begin(), stopped.end(), r.id) != stopped.end();
  });
}

}  // namespace platform
