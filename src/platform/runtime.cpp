/*
 * Drives the game frame by frame: messages, starts, touches, updates, tasks and drawing run in a
 * fixed order, and scheduled removals and scene changes wait for the frame's end, when no walk
 * over the components is under way. Two trees take part, the scene's, replaced on a load, and the
 * kept one, which outlives it. The walks share the list live_, gathered again when the layout
 * generation has changed. Changes to the tree between walks come in through hooks that wake or put
 * to sleep what enters or leaves the active part of the scene.
 */
#include "platform/runtime.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/hit_test.h"
#include "platform/host_context.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "platform/layout_dirty.h"
#include "platform/log.h"
#include "platform/message_bus.h"
#include "platform/preferences.h"
#include "platform/screen.h"
#include "platform/termination.h"
#include "platform/widgets.h"

namespace platform {
namespace {

Runtime* currentRuntime = nullptr;

// Components of active objects, depth first in drawing order.
void collectComponents(GameObject& object, std::vector<Component*>& out) {
  // An inactive or destroyed object cuts off its whole subtree, whatever its children's own flags
  // say.
  if (!object.activeSelf() || object.destroyed()) return;
  for (auto& c : object.components()) out.push_back(c.get());
  for (auto& child : object.children()) collectComponents(*child, out);
}

// Wakes the components of the active part of a subtree; those already awake are enabled again.
void wakeTree(GameObject& object) {
  if (!object.activeSelf() || object.destroyed()) return;
  // Copy: awake() may add components or children.
  auto components = object.components();
  for (auto& c : components) {
    if (!c->awoken()) c->runAwake();
    else if (c->enabled()) c->onEnable();
  }
  // Read only now, so that children added by the awake() calls above are included.
  auto children = object.children();
  for (auto& child : children) wakeTree(*child);
}

// Leaving the active hierarchy stops a component's tasks and cancels its delayed calls, as a
// hidden object runs nothing (runtime.h).
void sleepComponentsAndChildren(GameObject& object);

void sleepTree(GameObject& object) {
  if (object.activeSelf()) sleepComponentsAndChildren(object);
}

// Does not look at the object's own flag, which may just have been cleared; children go through
// sleepTree, since one that was inactive by itself is asleep already.
void sleepComponentsAndChildren(GameObject& object) {
  for (auto& c : object.components()) {
    // A component that never woke has nothing to stop and must not get onDisable.
    if (!c->awoken()) continue;
    c->stopAllTasks();
    c->cancelAllInvokes();
    if (c->enabled()) c->onDisable();
  }
  for (auto& child : object.children()) sleepTree(*child);
}

// The nearest enabled Selectable at or above the object, so a touch on a child counts for its
// parent. Whether it is interactable is left to the caller: one that is not still takes the touch
// instead of passing it further up.
Selectable* selectableAbove(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    if (auto* s = o->getComponent<Selectable>(); s && s->enabled()) return s;
  }
  return nullptr;
}

float clickTravelPixels() { return kClickTravel * Canvas::scaleFactor(screen::size()); }

void endEditingOtherThan(const Selectable* keep) {
  InputField* f = InputField::focusedField();
  if (f && f != keep) f->endEdit();
}

}  // namespace

Runtime::Runtime(Backend& backend)
    : context_(HostContext::startingFrom(host())), backend_(backend), kept_(GameObject::create("<kept>")) {
  if (currentRuntime) log::warning("A second runtime replaces the first");
  currentRuntime = this;
  detail::makeHostCurrent(context_.get());
}

Runtime::~Runtime() {
  // Controllers end with their scene; the kept objects end last.
  if (scene_) destroyTree(scene_->root());
  destroyTree(*kept_);
  // Freed only after both trees have run onDestroy, so that a handler calling find() still has a
  // scene to search.
  scene_.reset();
  if (currentRuntime == this) {
    currentRuntime = nullptr;
    detail::makeHostCurrent(nullptr);
  }
}

// A runtime must exist; where there may be none, use currentOrNull.
Runtime& Runtime::current() { return *currentRuntime; }
Runtime* Runtime::currentOrNull() { return currentRuntime; }

// Moves the whole top-level branch, not just the object: with root > A > B > C, keeping C moves A
// and everything under it.
void Runtime::keepAcrossScenes(GameObject& object) {
  GameObject* top = &object;
  while (top->parent() && top->parent()->parent()) top = top->parent();
  if (top->parent() == kept_.get()) return;
  top->setParent(kept_.get());
}

GameObject* Runtime::find(std::string_view name) const {
  if (scene_) return scene_->find(name);
  return nullptr;
}

bool Runtime::loadSceneNow(const std::string& name) {
  const SceneBuilder* builder = scenes::builderFor(name);
  if (!builder) {
    log::error("Unknown scene: " + name);
    return false;
  }
  if (scene_) destroyTree(scene_->root());
  // The presses point at objects of the old scene; a finger still down must not click in the new
  // one.
  presses_.clear();
  auto next = std::make_unique<Scene>(name);
  next->orientation = scenes::orientationOf(name);
  // With scene_ empty while the builder runs, attachedToScene and componentAdded return at once,
  // so no component wakes in a half-built tree. wakeTree wakes them together below, when find()
  // already sees the new scene.
  scene_.reset();
  kept_->setSceneRoot(nullptr);
  (*builder)(*next);
  next->warnAboutDuplicateNames();
  scene_ = std::move(next);
  sceneShown_ = false;
  kept_->setSceneRoot(scene_.get());
  screen::requestOrientation(scene_->orientation);
  layout::markDirty();
  wakeTree(scene_->root());
  return true;
}

// Only notes the name; the load happens at the end of the frame, and a later request before then
// replaces this one.
void Runtime::requestSceneLoad(const std::string& name) {
  if (!scenes::exists(name)) {
    log::error("Unknown scene: " + name);
    return;
  }
  pendingScene_ = name;
}

bool Runtime::quitRequested() const {
  return quitRequested_ || backend_.quitRequested() || termination::requested();
}

void Runtime::attachedToScene(GameObject& object) {
  if (!scene_ || object.scene() != scene_.get()) return;
  if (object.activeInHierarchy()) {
    // Wake from the object itself; its parents are awake already.
    wakeTree(object);
  }
}

// `wasActive` is the state in the hierarchy before the change. An object switched on under an
// inactive parent is active neither before nor after, so nothing happens.
void Runtime::activeChanged(GameObject& object, bool wasActive) {
  if (!scene_ || object.scene() != scene_.get()) return;
  bool nowActive = object.activeInHierarchy();
  if (nowActive && !wasActive) wakeTree(object);
  // The object itself may have just been made inactive, which sleepTree would skip.
  if (!nowActive && wasActive) sleepComponentsAndChildren(object);
}

void Runtime::componentAdded(Component& component) {
  if (!scene_ || component.gameObject().scene() != scene_.get()) return;
  if (component.gameObject().activeInHierarchy()) component.runAwake();
}

void Runtime::scheduleRemoval(GameObject& object) { removals_.push_back(object.shared()); }

void Runtime::scheduleRemoval(Component& component) { componentRemovals_.push_back(&component); }

void Runtime::collectLive() {
  // Every change to the tree or to a component set bumps the layout generation, so an unchanged
  // generation means the list from the last walk still holds.
  if (!live_.empty() && liveGeneration_ == layout::generation()) return;
  live_.clear();
  // Kept components come first, so they start and update before those of the scene.
  collectComponents(*kept_, live_);
  if (scene_) collectComponents(scene_->root(), live_);
  liveGeneration_ = layout::generation();
}

template <class F>
void Runtime::forEachLiveComponent(F&& f) {
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    // Objects destroyed or hidden earlier in this frame take no further part in it. Any such
    // change bumps the layout generation, so an unchanged tree needs no check.
    if (layout::generation() != liveGeneration_ && !c->gameObject().activeInHierarchy()) continue;
    if (!componentRemovals_.empty() &&
        std::find(componentRemovals_.begin(), componentRemovals_.end(), c) != componentRemovals_.end())
      continue;
    f(*c);
  }
}

void Runtime::deliverMessages() {
  for (auto& m : messages::takeAll()) {
    if (m.call) {
      m.call();
      continue;
    }
    GameObject* target = find(m.objectName);
    if (!target) {
      log::warning("Message " + m.operation + " for a missing object: " + m.objectName);
      continue;
    }
    // A copy, as onMessage may add or remove components. Disabled components get the message too.
    auto components = target->components();
    for (auto& c : components)
      if (!c->destroyed()) c->onMessage(m.operation, m.text);
  }
}

void Runtime::processInterfaceEvents() {
  if (!scene_) return;
  for (const Touch& t : input::touches()) {
    if (t.phase == TouchPhase::began) {
      auto hits = hitTest(t.position);
      Selectable* target = hits.empty() ? nullptr : selectableAbove(hits.front().object);
      endEditingOtherThan(target);
      // A target that is not interactable records no press, so its release finds nothing and does
      // nothing.
      if (target && target->interactable()) {
        target->pointerDown();
        presses_.push_back({t.fingerId, target->gameObject().ref(), t.position});
      }
    } else if (t.phase == TouchPhase::moved) {
      // The mark stays once set. With a limit of 10 pixels, a finger that moves 12 away and
      // returns to 3 still makes no click.
      for (auto& p : presses_)
        if (p.fingerId == t.fingerId && glm::length(t.position - p.from) > clickTravelPixels()) p.dragged = true;
    } else if (t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled) {
      auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
      if (it == presses_.end()) continue;
      GameObject* pressedObject = it->target.get();
      // Measured again at the release, which may lie further off than the last move reported.
      const bool dragged = it->dragged || glm::length(t.position - it->from) > clickTravelPixels();
      presses_.erase(it);
      if (!pressedObject) continue;
      // Looked up afresh, since the Selectable may have been disabled or removed while the finger
      // was down.
      Selectable* pressed = selectableAbove(pressedObject);
      if (!pressed) continue;
      // A drag or a cancelled touch also ends the pressed state; only the click below needs a true
      // release over the same Selectable.
      pressed->pointerUp();
      if (t.phase != TouchPhase::ended || dragged) continue;
      auto hits = hitTest(t.position);
      Selectable* released = hits.empty() ? nullptr : selectableAbove(hits.front().object);
      if (released == pressed && pressed->interactable()) pressed->pointerClick();
    }
  }
  // Taken before the keys are handled, so that the return key that ends an edit still counts as
  // editing for keyboardFocus_ in this frame.
  InputField* editing = InputField::focusedField();
  if (InputField* field = editing; field && field->isActiveAndEnabled()) {
    if (!input::typedText().empty()) field->type(input::typedText());
    if (input::getKeyDown("backspace")) field->backspace();
    if (input::getKeyDown("return") || input::getKeyDown("enter")) field->endEdit();
  }
  keyboardFocus_.step(scene_->root(), editing != nullptr);
}

void Runtime::ensureLayout() {
  if (scene_) layout::compute(scene_->root(), kept_.get(), screen::size());
  else layout::compute(*kept_, nullptr, screen::size());
}

void Runtime::frame() {
  backend_.beginFrame();
  frametime::advance(backend_.frameSeconds());
  input::beginFrame();
  // Ctrl+Q leaves the game from any screen, as closing the window does.
  if ((input::getKey("left ctrl") || input::getKey("right ctrl")) && input::getKeyDown("q")) quitRequested_ = true;
  if (int focus = backend_.takeFocusChange(); focus != 0) {
    collectLive();
    forEachLiveComponent([&](Component& c) { c.onFocus(focus > 0); });
  }
  deliverMessages();

  // Gathered after the messages, so what they create starts in this frame. What is added later
  // wakes at once but starts in the next one.
  collectLive();
  forEachLiveComponent([](Component& c) {
    if (c.enabled() && !c.started()) c.runStart();
  });
  // Touches are tested against the rectangles, so these must be up to date first.
  ensureLayout();
  processInterfaceEvents();
  forEachLiveComponent([](Component& c) {
    if (c.enabled() && c.started()) c.update();
  });
  // Asks neither for enabled nor started: tasks and delayed calls of a disabled component go on.
  forEachLiveComponent([](Component& c) {
    if (c.hasTasksOrInvokes()) c.stepTasksAndInvokes();
  });

  // Updates and tasks may have moved or resized objects since the first pass.
  ensureLayout();
  // In a window a screen's first frame shows what its after-render step builds (a game screen's
  // pieces): the step runs first, so that no half-built screen is ever seen.
  const bool holdFirstFrame = scene_ && !sceneShown_ && !backend_.headless();
  if (scene_ && !holdFirstFrame) render();
  forEachLiveComponent([](Component& c) {
    if (c.enabled() && c.started()) c.afterRender();
  });
  if (holdFirstFrame) {
    ensureLayout();
    render();
  }

  removeScheduled();
  loadPendingScene();
  backend_.setSecondsUntilDue(secondsUntilDue());
  backend_.endFrame();
}

// How long the frame loop may rest, 0 when the next frame has work at once. If the drawing changes
// in 0.5 s and a delayed call is due in 0.2 s, the answer is 0.2.
double Runtime::secondsUntilDue() {
  if (!pendingScene_.empty()) return 0;
  collectLive();
  double soonest = drawList_.secondsUntilChange();
  for (Component* c : live_) {
    if (c->enabled() && !c->started()) return 0;  // starts next frame
    if (c->hasTasksOrInvokes()) soonest = std::min(soonest, c->secondsUntilDue());
  }
  return soonest;
}

// Needs a scene; frame() checks for one before each call.
void Runtime::render() {
  drawList_.build(scene_->root(), *kept_, frametime::unscaledTime());
  backend_.render(*scene_, *kept_, drawList_);
  sceneShown_ = true;
}

void Runtime::run() {
  while (!quitRequested()) frame();
  shutdown();
}

void Runtime::shutdown() {
  if (shutDown_) return;
  // Set before the handlers run, so that a shutdown() called from onQuit returns at once.
  shutDown_ = true;
  collectLive();
  forEachLiveComponent([](Component& c) { c.onQuit(); });
  // Comes after onQuit so that preferences set there are saved as well.
  prefs::flush();
}

// Parents end before their children. This only marks and notifies; detaching or freeing the
// objects is the caller's part.
void Runtime::destroyTree(GameObject& object) {
  object.markDestroyed();
  for (auto& c : object.components()) {
    c->stopAllTasks();
    c->cancelAllInvokes();
    if (c->awoken()) c->onDestroy();
  }
  auto children = object.children();
  for (auto& child : children) destroyTree(*child);
}

void Runtime::removeScheduled() {
  // Components go before objects: the list holds bare pointers, which would dangle if an owner
  // were freed first.
  for (Component* c : componentRemovals_) {
    GameObject& owner = c->gameObject();
    c->stopAllTasks();
    c->cancelAllInvokes();
    if (c->awoken()) c->onDestroy();
    owner.removeComponent(*c);
  }
  componentRemovals_.clear();
  // onDestroy may destroy more objects: loop until none are left.
  while (!removals_.empty()) {
    // Takes the list away before walking it, as onDestroy may append to it. If ending A schedules
    // B, B goes in the next pass of the same frame.
    auto batch = std::move(removals_);
    removals_.clear();
    for (auto& object : batch) {
      destroyTree(*object);
      if (object->parent()) object->setParent(nullptr);
    }
  }
}

void Runtime::loadPendingScene() {
  if (pendingScene_.empty()) return;
  // Emptied before the load, so that a request made while the new scene wakes is kept for the next
  // frame.
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  loadSceneNow(name);
}

}  // namespace platform
