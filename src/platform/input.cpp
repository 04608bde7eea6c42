/*
 * Turns queued raw events into one frame's touches, keys, typed text and wheel movement, all held
 * in the current host context. queue() appends under a mutex; beginFrame() ages last frame's
 * state, then takes events and applies them in arrival order, fingers through applyFinger(). The
 * getters read what that pass left.
 */
#include "platform/input.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/host_context.h"

namespace platform::input {
namespace {

HostContext::Input& state() { return host().input; }

Touch* findTouch(int finger) {
  for (auto& t : state().touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void applyFinger(const InputEvent& e) {
  auto& touches = state().touches;
  Touch* t = findTouch(e.fingerId);
  switch (e.kind) {
    case InputEvent::Kind::fingerDown:
      if (t) {  // a finger that went down again without lifting: treat as a fresh touch
        t->position = e.position;
        t->deltaPosition = {0, 0};
        t->phase = TouchPhase::began;
      } else {
        touches.push_back({e.fingerId, e.position, {0, 0}, TouchPhase::began});
      }
      break;
    case InputEvent::Kind::fingerMove:
      // Moves of an unknown finger, or of one that has already lifted, are dropped.
      if (t && t->phase != TouchPhase::ended && t->phase != TouchPhase::canceled) {
        // Deltas add up over the frame: moves from x = 10 to 14 to 20 give 10, not 6.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that begins and moves in one frame still reports began, so its start is not
        // missed.
        if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
      }
      break;
    case InputEvent::Kind::fingerUp:
    case InputEvent::Kind::fingerCancel:
      if (t) {
        // The way from the last known position to the lifting point counts as movement too.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.kind == InputEvent::Kind::fingerUp ? TouchPhase::ended : TouchPhase::canceled;
      }
      break;
    default: break;
  }
}

}  // namespace

const std::vector<Touch>& touches() { return state().touches; }
int touchCount() { return static_cast<int>(state().touches.size()); }
// Throws std::out_of_range unless index is within 0..touchCount() - 1; a negative one wraps to a
// huge size_t and throws as well.
const Touch& getTouch(int index) { return state().touches.at(static_cast<size_t>(index)); }
bool getKeyDown(const std::string& key) { return state().down.count(key) != 0; }
bool getKey(const std::string& key) { return state().held.count(key) != 0; }
bool getKeyUp(const std::string& key) { return state().up.count(key) != 0; }
const std::string& typedText() { return state().typed; }
Vec2 wheelDelta() { return state().wheel; }
Vec2 wheelPosition() { return state().wheelAt; }

void queue(InputEvent event) {
  std::lock_guard lock(state().queueMutex);
  state().queued.push_back(std::move(event));
}

void beginFrame() {
  auto& s = state();
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::stationary;
    t.deltaPosition = {0, 0};
  }
  s.down.clear();
  s.up.clear();
  s.typed.clear();
  s.wheel = {0, 0};
  std::vector<InputEvent> events;
  {
    std::lock_guard lock(s.queueMutex);
    // A finger that goes down and up in the same batch keeps its "up" for the next frame, so
    // the touch is seen beginning in one frame and ending in a later one.
    std::set<int> began;
    size_t i = 0;
    for (; i < s.queued.size(); ++i) {
      auto& e = s.queued[i];
      bool isFinger = e.kind == InputEvent::Kind::fingerDown || e.kind == InputEvent::Kind::fingerUp ||
                      e.kind == InputEvent::Kind::fingerCancel;
      // Stops the whole batch, not just this finger, to keep the order. With down 0, up 0, key "a"
      // queued, this frame sees only the down; the other two wait for the next.
      if (isFinger && e.kind != InputEvent::Kind::fingerDown && began.count(e.fingerId)) break;
      if (e.kind == InputEvent::Kind::fingerDown) began.insert(e.fingerId);
      events.push_back(e);
    }
    // Removes exactly the events copied above. They are applied after the lock is released, so
    // posting threads wait only for the copying.
    s.queued.erase(s.queued.begin(), s.queued.begin() + static_cast<long>(i));
  }
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::keyDown:
        // Repeated keyDown events of a key still held are not new presses.
        if (!s.held.count(e.key)) s.down.insert(e.key);
        s.held.insert(e.key);
        break;
      case InputEvent::Kind::keyUp:
        s.held.erase(e.key);
        s.up.insert(e.key);
        break;
      case InputEvent::Kind::text: s.typed += e.key; break;
      case InputEvent::Kind::wheel:
        s.wheel += e.wheel;
        s.wheelAt = e.position;
        break;
      default: applyFinger(e); break;
    }
  }
}

void reset() {
  auto& s = state();
  std::lock_guard lock(s.queueMutex);
  s.queued.clear();
  s.touches.clear();
  s.held.clear();
  s.down.clear();
  s.up.clear();
  s.typed.clear();
  s.wheel = {0, 0};
}

}  // namespace platform::input
