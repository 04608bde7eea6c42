/*
 * Keeps the object tree and runs the component side of it: attaching, moving, hiding, looking up,
 * destroying and copying. A change of parent or active flag is made here first, then marks the
 * layout dirty, and then goes to the current Runtime if the object stands in a scene. Whether the
 * object was active is read before the change and handed over with it. Without a runtime the tree
 * still works, and destroyed things are taken out at once instead of being scheduled. Objects are
 * made by create(), since moving them needs shared_from_this().
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/frame_time.h"
#include "platform/layout_dirty.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace platform {

// ---- Component ----

Component::~Component() = default;

RectTransform& Component::rect() const { return owner_->rect(); }
Node3D& Component::node() const { return owner_->node(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  layout::markDirty();
  // Before runAwake() has run, just the flag changes; runAwake() then reads it and calls
  // onEnable() itself.
  if (owner_ && owner_->activeInHierarchy() && awoken_) {
    if (on) onEnable();
    else onDisable();
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

int Component::startTask(Task task) { return tasks_.start(std::move(task), owner_ ? owner_->name() : std::string()); }
void Component::stopTask(int id) { tasks_.stop(id); }
void Component::stopAllTasks() { tasks_.stopAll(); }

void Component::invoke(const std::string& name, double delaySeconds, std::function<void()> call) {
  // The due moment is absolute scaled time: a delay of 2 asked for at time 10 is stored as 12, so
  // a paused clock holds the call back.
  invokes_.push_back({name, frametime::time() + delaySeconds, std::move(call)});
}

void Component::cancelInvoke(const std::string& name) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.name == name; });
}

void Component::cancelAllInvokes() { invokes_.clear(); }

bool Component::isInvoking(const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) { return i.name == name; });
}

double Component::secondsUntilDue() const {
  // Scaled time left is turned into real time: 3 scaled seconds at scale 0.5 are 6 real ones. At
  // scale 0 the delayed calls never come due, so they are left out, which also avoids dividing by
  // zero. An overdue call counts as 0.
  double soonest = tasks_.secondsUntilDue();
  const double scale = frametime::timeScale();
  if (scale > 0)
    for (const Invoke& i : invokes_) soonest = std::min(soonest, std::max(0.0, (i.due - frametime::time()) / scale));
  return soonest;
}

void Component::runAwake() {
  if (awoken_) return;
  // Set before awake(), so that a nested runAwake() returns at once. The enabled flag is read
  // after awake(), so a component that switches itself off there gets no onEnable() here.
  awoken_ = true;
  awake();
  if (enabled_ && owner_->activeInHierarchy()) onEnable();
}

void Component::runStart() {
  if (started_) return;
  started_ = true;
  start();
}

void Component::stepTasksAndInvokes() {
  if (!invokes_.empty()) {
    // Calls that fall due run in the order they were made; a call may schedule or cancel others.
    const double now = frametime::time() + 1e-9;
    // Due calls are moved out before the first one runs, because a call may add to invokes_ and so
    // invalidate the iterators. A call scheduled with delay 0 during this pass therefore waits for
    // the next one.
    std::vector<Invoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = invokes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& call : due) call.call();
  }
  if (!tasks_.empty()) tasks_.step();
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)), rect_(*this), node_(*this) {}

GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::create(std::string name) {
  return std::shared_ptr<GameObject>(new GameObject(std::move(name)));
}

// Walks up to the root, so one inactive or destroyed ancestor is enough for false.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  bool wasActive = activeInHierarchy();
  active_ = active;
  layout::markDirty();
  if (Runtime* rt = Runtime::currentOrNull(); rt && scene()) rt->activeChanged(*this, wasActive);
}

// A negative index or one at or past the end appends: with 3 children, index 1 puts the child
// second and index 3 puts it last.
void GameObject::attachChild(std::shared_ptr<GameObject> child, int index) {
  child->parent_ = this;
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) children_.push_back(std::move(child));
  else children_.insert(children_.begin() + index, std::move(child));
}

void GameObject::eraseChild(GameObject* child) {
  std::erase_if(children_, [child](const std::shared_ptr<GameObject>& c) { return c.get() == child; });
}

void GameObject::setParent(GameObject* newParent, int index) {
  auto self = shared_from_this();  // keeps us alive while moving between parents
  // Both answers come from the old parent chain, so they must be read before the object is
  // detached.
  bool wasInScene = scene() != nullptr;
  bool wasActive = activeInHierarchy();
  if (parent_) {
    parent_->eraseChild(this);
    parent_ = nullptr;
  }
  // The index counts without the object itself, which has already left its old list: moving A to
  // index 1 among A, B, C of the same parent gives B, A, C.
  if (newParent) newParent->attachChild(self, index);
  layout::markDirty();
  Runtime* rt = Runtime::currentOrNull();
  if (rt && scene()) {
    if (!wasInScene) rt->attachedToScene(*this);
    else rt->activeChanged(*this, wasActive);
  }
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& list = parent_->children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::setSiblingIndex(int index) {
  if (!parent_) return;
  // The parent's list may hold the last reference, so this one keeps the object alive between the
  // erase and the insert.
  auto self = shared_from_this();
  auto& list = parent_->children_;
  parent_->eraseChild(this);
  // Clamped after the erase, against the shorter list: for A in A, B, C, index 3 becomes 2 and the
  // order B, C, A. setAsLastSibling() relies on this when it passes the full child count.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, self);
  layout::markDirty();
}

void GameObject::setAsLastSibling() { setSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }
void GameObject::setAsFirstSibling() { setSiblingIndex(0); }

namespace {

// Calls `visit(match, active)` for each match of `path` under `under`, depth first, until it
// returns true. `anyDepth`: the first segment may match below the direct children.
template <class Visit>
bool eachMatch(const GameObject& under, bool underActive, std::string_view path, bool anyDepth, Visit& visit) {
  // Splits off the first segment: "a/b/c" gives "a" and the rest "b/c". Without a slash the
  // segment is the whole path and a name match is a final match.
  const size_t slash = path.find('/');
  const std::string_view segment = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (auto& c : under.children()) {
    if (c->destroyed()) continue;
    // Activity is carried down the walk, which saves climbing the parent chain for each match.
    const bool active = underActive && c->activeSelf();
    if (c->name() == segment) {
      if (slash == std::string_view::npos ? visit(*c, active) : eachMatch(*c, active, rest, false, visit))
        return true;
    }
    // The whole path is tried again further down, even below a child whose name matched: in a > a
    // > b, "a/b" fails at the outer "a" and succeeds at the inner one.
    if (anyDepth && eachMatch(*c, active, path, true, visit)) return true;
  }
  return false;
}

}  // namespace

GameObject* findByRule(const GameObject& under, std::string_view nameOrPath, bool underActive) {
  if (nameOrPath.empty()) return nullptr;
  GameObject* firstInactive = nullptr;
  GameObject* found = nullptr;
  // Returning `active` ends the walk at the first active match; an inactive one is merely
  // remembered, the first of them winning, while the search goes on.
  auto visit = [&](const GameObject& match, bool active) {
    auto* m = const_cast<GameObject*>(&match);
    if (active) found = m;
    else if (!firstInactive) firstInactive = m;
    return active;
  };
  eachMatch(under, underActive, nameOrPath, true, visit);
  return found ? found : firstInactive;
}

GameObject* GameObject::find(std::string_view nameOrPath) const {
  return findByRule(*this, nameOrPath, activeInHierarchy());
}

GameObject& addChild(GameObject& parent, std::string name) {
  auto object = GameObject::create(std::move(name));
  GameObject& result = *object;
  object->setParent(&parent);
  return result;
}

// The scene pointer sits at the top of the tree alone, so moving a subtree needs no update in its
// objects.
Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->rootScene_;
}

int GameObject::nextTypeKey() {
  static int last = 0;
  return ++last;
}

const std::vector<Component*>& GameObject::indexType(int typeKey, bool (*isA)(Component*)) const {
  // An empty result is stored too, so asking again for an absent type costs no further casts until
  // the index is cleared.
  TypeEntry entry{typeKey, {}};
  for (auto& c : components_)
    if (isA(c.get())) entry.matches.push_back(c.get());
  typeIndex_.push_back(std::move(entry));
  return typeIndex_.back().matches;
}

void GameObject::addComponentPtr(std::shared_ptr<Component> component) {
  // The owner must be set before the runtime hears of the component, since waking it reads owner_.
  component->attach(this);
  typeIndex_.clear();
  Component& c = *component;
  components_.push_back(std::move(component));
  layout::markDirty();
  // A component added to a live object wakes at once, as the object is already awake.
  if (Runtime* rt = Runtime::currentOrNull(); rt && scene() && activeInHierarchy()) rt->componentAdded(c);
}

void GameObject::removeComponent(Component& component) {
  // This may free the component, so `component` must not be used below this line.
  std::erase_if(components_, [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
  typeIndex_.clear();
  layout::markDirty();
}

void GameObject::markDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  // Components are not marked one by one: Ref::get() also checks the flag of the object that owns
  // them.
  for (auto& c : children_) c->markDestroyed();
}

// ---- destroy / instantiate ----

void destroy(GameObject* object) {
  // A second destroy() of the same object stops here, so its removal is scheduled once.
  if (!object || object->destroyed()) return;
  object->markDestroyed();
  layout::markDirty();
  if (Runtime* rt = Runtime::currentOrNull()) rt->scheduleRemoval(*object);
  else if (object->parent()) object->setParent(nullptr);
}

void destroy(const Ref<GameObject>& object) { destroy(object.get()); }

void destroy(Component& component) {
  component.markDestroyed();
  if (Runtime* rt = Runtime::currentOrNull()) {
    rt->scheduleRemoval(component);
    return;
  }
  // With no runtime to do it later, tasks and delayed calls are dropped first and the component is
  // then removed on the spot.
  component.stopAllTasks();
  component.cancelAllInvokes();
  component.gameObject().removeComponent(component);
}

GameObject& instantiate(const Template& templ, GameObject* parent) {
  auto object = templ();
  GameObject& result = *object;
  object->setParent(parent);
  return result;
}

namespace {

// Builds the copy outside any scene, so no component wakes while the tree is half made; the
// runtime is told when instantiate() attaches the finished root. Components whose clone() returns
// nothing are left out, as are destroyed children.
std::shared_ptr<GameObject> copyTree(const GameObject& original) {
  auto copy = GameObject::create(original.name());
  copy->setTag(original.tag());
  copy->setLayer(original.layer());
  copy->setActive(original.activeSelf());
  copy->rect().copyFrom(original.rect());
  copy->node().copyFrom(original.node());
  for (auto& c : original.components())
    if (auto cloned = c->clone()) copy->addComponentPtr(std::move(cloned));
  for (auto& child : original.children())
    if (!child->destroyed()) copyTree(*child)->setParent(copy.get());
  return copy;
}

}  // namespace

GameObject& instantiate(const GameObject& original, GameObject* parent) {
  auto copy = copyTree(original);
  GameObject& result = *copy;
  copy->setParent(parent);
  return result;
}

}  // namespace platform
