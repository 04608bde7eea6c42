// The object tree: named objects with a tag, an active flag, ordered children (child order is
// drawing order, later on top) and components. A destroyed object tests as gone through every
// Ref still pointing at it; it leaves the tree at the end of the frame. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/node3d.h"
#include "platform/rect_transform.h"
#include "platform/task.h"

namespace platform {

class GameObject;
class Scene;

using DumpLines = std::vector<std::pair<std::string, std::string>>;

// A weak reference to an object or component that reads as false once it (or, for a component,
// its object) is destroyed. Copying one is safe on any thread; reading it is for the main thread.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(std::shared_ptr<T> p) : ptr_(p) {}
  // From an object or component that lives in the tree (every one does: they are made shared).
  Ref(T& target) : ptr_(std::static_pointer_cast<T>(target.shared_from_this())) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.weak()) {}

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const std::weak_ptr<T>& weak() const { return ptr_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  std::weak_ptr<T> ptr_;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component();
  Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  RectTransform& rect() const;
  Node3D& node() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Set by destroy(component): every Ref reads as gone at once, removal follows at frame end.
  bool destroyed() const { return destroyed_; }
  // Enabled and on an object that is active in its hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle, called by the runtime on the main thread.
  virtual void awake() {}       // once, when the object first becomes active in the open scene
  virtual void start() {}       // once, before the first update
  virtual void update() {}      // every frame
  virtual void afterRender() {} // after each rendered frame
  virtual void onDestroy() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFocus(bool /*focused*/) {}
  virtual void onQuit() {}
  // A message from the bus addressed to this component's object.
  virtual void onMessage(const std::string& /*operation*/, const std::string& /*text*/) {}
  // Adds `key: value` lines for the script runner's dump.
  virtual void dump(DumpLines& /*out*/) const {}
  // A named text of the screen for the script runner's `dump NAME` (the game screen's "pgn");
  // nothing when this component has no such text.
  virtual std::optional<std::string> dumpText(const std::string& /*name*/) const { return std::nullopt; }
  // A copy for instantiate(); components that cannot be copied return nothing.
  virtual std::shared_ptr<Component> clone() const { return nullptr; }

  // Tasks owned by this component. They stop when it is destroyed or its object is hidden
  // (runtime.h).
  int startTask(Task task);
  void stopTask(int id);
  void stopAllTasks();
  size_t runningTaskCount() const { return tasks_.size(); }

  // Named delayed calls in scaled seconds. Cancelled, like tasks, when the component is destroyed
  // or its object is hidden.
  void invoke(const std::string& name, double delaySeconds, std::function<void()> call);
  void cancelInvoke(const std::string& name);
  void cancelAllInvokes();
  bool isInvoking(const std::string& name) const;

  // Runtime only.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  void runAwake();
  void runStart();
  void stepTasksAndInvokes();
  void attach(GameObject* owner) { owner_ = owner; }
  void markDestroyed() { destroyed_ = true; }
  bool hasTasksOrInvokes() const { return !tasks_.empty() || !invokes_.empty(); }
  // Real seconds until a task or delayed call of this component is next due (TaskList's rules).
  double secondsUntilDue() const;

 protected:
  // For clone(): a copy keeps the enabled flag only; tasks, calls and lifecycle start afresh.
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

 private:
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  TaskList tasks_;
  struct Invoke {
    std::string name;
    double due;
    std::function<void()> call;
  };
  std::vector<Invoke> invokes_;
};

// Implements clone() for a component whose members copy as they are.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

// The components of one type on one object, as GameObject::componentsOf gives them.
template <class T>
class ComponentRange {
 public:
  using List = std::vector<Component*>;
  explicit ComponentRange(const List& list) : list_(&list) {}
  struct iterator {
    List::const_iterator at;
    T* operator*() const { return static_cast<T*>(*at); }
    iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const iterator&) const = default;
  };
  iterator begin() const { return {list_->begin()}; }
  iterator end() const { return {list_->end()}; }
  bool empty() const { return list_->empty(); }

 private:
  const List* list_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // A new object outside any tree. Attach it with setParent or Scene::addRoot.
  static std::shared_ptr<GameObject> create(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool destroyed() const { return destroyed_; }

  GameObject* parent() const { return parent_; }
  // Moves the object under `newParent` (nullptr: out of the tree) at `index` (-1: last).
  void setParent(GameObject* newParent, int index = -1);
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  // A descendant (self excluded) by the name lookup rule below.
  GameObject* find(std::string_view nameOrPath) const;
  // The scene this object belongs to, or nullptr outside the open scene.
  Scene* scene() const;
  std::shared_ptr<GameObject> shared() { return shared_from_this(); }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *c;
    addComponentPtr(std::move(c));
    return result;
  }
  void addComponentPtr(std::shared_ptr<Component> component);
  // Components by type (a base type matches every component derived from it), in the order
  // added. The first lookup of a type on an object sorts its components once; later ones read
  // the index, which adding or removing a component clears.
  template <class T>
  T* getComponent() const {
    const auto& matches = componentsOfType(kTypeKey<T>, &isA<T>);
    return matches.empty() ? nullptr : static_cast<T*>(matches.front());
  }
  template <class T>
  Ref<T> getComponentRef() const {
    T* t = getComponent<T>();
    return t ? Ref<T>(*t) : Ref<T>();
  }
  // The components of the type without a copy, for passes over the whole tree: valid until a
  // component is added to or removed from this object.
  template <class T>
  ComponentRange<T> componentsOf() const {
    return ComponentRange<T>(componentsOfType(kTypeKey<T>, &isA<T>));
  }
  // Every component of the type, in the order added.
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (Component* c : componentsOfType(kTypeKey<T>, &isA<T>)) out.push_back(static_cast<T*>(c));
    return out;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out) const {
    if (auto* t = getComponent<T>()) out.push_back(t);
    for (auto& ch : children_) ch->getComponentsInChildren<T>(out);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  void removeComponent(Component& component);

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }
  Node3D& node() { return node_; }
  const Node3D& node() const { return node_; }

  // Runtime only.
  void markDestroyed();
  void setSceneRoot(Scene* scene) { rootScene_ = scene; }
  void eraseChild(GameObject* child);

 private:
  explicit GameObject(std::string name);
  void attachChild(std::shared_ptr<GameObject> child, int index);
  template <class T>
  static bool isA(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
  }
  // A number per type, cheaper to compare than type_info (which may compare names).
  static int nextTypeKey();
  template <class T>
  static inline const int kTypeKey = nextTypeKey();
  const std::vector<Component*>& componentsOfType(int typeKey, bool (*isA)(Component*)) const {
    for (const TypeEntry& e : typeIndex_)
      if (e.typeKey == typeKey) return e.matches;
    return indexType(typeKey, isA);
  }
  const std::vector<Component*>& indexType(int typeKey, bool (*isA)(Component*)) const;

  struct TypeEntry {
    int typeKey;
    std::vector<Component*> matches;
  };
  mutable std::vector<TypeEntry> typeIndex_;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Scene* rootScene_ = nullptr;  // set on the scene's root holder only
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  RectTransform rect_;
  Node3D node_;
};

// Marks the object and its subtree destroyed now (every Ref reads as gone); it leaves the tree
// and its components get onDestroy at the end of the frame.
void destroy(GameObject* object);
void destroy(const Ref<GameObject>& object);
void destroy(Component& component);

// The name lookup rule, the same for GameObject::find, Scene::find and Runtime::find (which the
// script runner, the message bus and by-name events use; a controller keeps Refs to its own
// objects instead of looking them up):
// - a plain name matches any descendant; a path "a/b/c" matches a descendant "a", then its
//   direct child "b", then that one's direct child "c";
// - matches are taken depth first in child order, and an object active in its hierarchy comes
//   before every inactive one; the first inactive match is the answer only when no match is active;
// - destroyed objects never match.
// `underActive`: whether `under` itself counts as active (a scene's holder does).
GameObject* findByRule(const GameObject& under, std::string_view nameOrPath, bool underActive);

// Creates a child named `name` as the last child of `parent`, with one component of each listed
// type. Returns the object alone, or, with components, the object and each component in order:
//   GameObject& panel = addChild(canvas, "panel");
//   auto [title, image] = addChild<Image>(canvas, "imageTitle");
GameObject& addChild(GameObject& parent, std::string name);
template <class... Components>
  requires(sizeof...(Components) > 0)
std::tuple<GameObject&, Components&...> addChild(GameObject& parent, std::string name) {
  GameObject& object = addChild(parent, std::move(name));
  // Braced initialisation: components are added in the listed order.
  return std::tuple<GameObject&, Components&...>{object, object.addComponent<Components>()...};
}

// A template: a function that builds a fresh subtree.
using Template = std::function<std::shared_ptr<GameObject>()>;
// Builds a subtree from a template and puts it under `parent` (last child).
GameObject& instantiate(const Template& templ, GameObject* parent);
// Copies an existing subtree (names, flags, rectangles, nodes, cloneable components) under `parent`.
GameObject& instantiate(const GameObject& original, GameObject* parent);

template <class T>
T* Ref<T>::get() const {
  auto p = ptr_.lock();
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<GameObject, T>) {
    if (p->destroyed()) return nullptr;
  } else {
    const Component& c = *p;
    if (c.destroyed() || c.gameObject().destroyed()) return nullptr;
  }
  return p.get();
}

}  // namespace platform
