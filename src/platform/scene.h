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

  // The first object of that name, active ones before inactive ones, the objects kept across
  // scenes included.
  GameObject* find(std::string_view name) const;
  std::vector<GameObject*> findWithTag(std::string_view tag) const;

  // The component that `dump` asks for its lines (a scene's controller).
  void setController(Component* controller) { controller_ = controller; }
  Component* controller() const { return controller_; }

  // The orientation the scene wants; the window turns to it when the scene opens.
  Orientation orientation = Orientation::portrait;

 private:
  std::string name_;
  std::shared_ptr<GameObject> root_;
  Component* controller_ = nullptr;
};

using SceneBuilder = std::function<void(Scene&)>;

namespace scenes {

void registerBuilder(const std::string& name, SceneBuilder builder);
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
