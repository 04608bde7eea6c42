// A scene: the tree of objects one screen is made of, and its controller. Builders registered by
// name create scenes; the runtime loads a requested scene at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {

enum class Orientation { portrait, landscape };

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // The holder of the scene's top-level objects (never drawn itself).
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }
  GameObject& createRoot(std::string name);
  GameObject& addRoot(std::shared_ptr<GameObject> object);

  // An object by the name lookup rule (object.h: paths, active objects first), the objects kept
  // across scenes included (after the scene's own).
  GameObject* find(std::string_view nameOrPath) const;
  // Active objects with this tag, the kept ones included.
  std::vector<GameObject*> findWithTag(std::string_view tag) const;

  // The component that `dump` asks for its lines (a scene's controller). Held as a Ref, so a
  // destroyed controller reads as none.
  void setController(Component& controller) { controller_ = controller; }
  [[deprecated("pass the controller by reference")]] void setController(Component* controller) {
    controller_ = controller ? Ref<Component>(*controller) : Ref<Component>();
  }
  Component* controller() const { return controller_.get(); }

  // Logs every name that two children of one parent share (the runtime calls it once the
  // builder has run): lookups by name would reach only one of them.
  void warnAboutDuplicateNames() const;

  // The orientation the scene wants (its builder's, as registered); the window turns to it when
  // the scene opens, and opens in it when the scene is the first.
  Orientation orientation = Orientation::portrait;

 private:
  std::string name_;
  std::shared_ptr<GameObject> root_;
  Ref<Component> controller_;
};

using SceneBuilder = std::function<void(Scene&)>;

namespace scenes {

void registerBuilder(const std::string& name, SceneBuilder builder, Orientation orientation = Orientation::portrait);
// The orientation a scene of that name opens in, known before it is built.
Orientation orientationOf(const std::string& name);
bool exists(const std::string& name);
// The builder of a scene, or nullptr.
const SceneBuilder* builderFor(const std::string& name);
std::vector<std::string> names();
// Asks the runtime to open the scene at the end of this frame. Unknown names are logged.
void load(const std::string& name);
// The open scene's name ("" before the first).
std::string currentName();

}  // namespace scenes
}  // namespace platform
