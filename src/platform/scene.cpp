#include "platform/scene.h"

#include <map>

#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

std::map<std::string, SceneBuilder>& builders() {
  static std::map<std::string, SceneBuilder> b;
  return b;
}

GameObject* findByName(const GameObject& root, std::string_view name, bool activeOnly) {
  for (auto& c : root.children()) {
    if (c->destroyed()) continue;
    if (c->name() == name && (!activeOnly || c->activeInHierarchy())) return c.get();
    if (auto* found = findByName(*c, name, activeOnly)) return found;
  }
  return nullptr;
}

void collectTagged(const GameObject& root, std::string_view tag, std::vector<GameObject*>& out) {
  for (auto& c : root.children()) {
    if (c->destroyed()) continue;
    if (c->tag() == tag && c->activeInHierarchy()) out.push_back(c.get());
    collectTagged(*c, tag, out);
  }
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), root_(GameObject::create("<scene " + name_ + ">")) {
  root_->setSceneRoot(this);
}

Scene::~Scene() = default;

GameObject& Scene::createRoot(std::string name) { return addRoot(GameObject::create(std::move(name))); }

GameObject& Scene::addRoot(std::shared_ptr<GameObject> object) {
  GameObject& result = *object;
  object->setParent(root_.get());
  return result;
}

GameObject* Scene::find(std::string_view name) const {
  Runtime* rt = Runtime::currentOrNull();
  GameObject* kept = rt && rt->scene() == this ? &rt->kept() : nullptr;
  for (bool activeOnly : {true, false}) {
    if (auto* found = findByName(*root_, name, activeOnly)) return found;
    if (kept)
      if (auto* found = findByName(*kept, name, activeOnly)) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  collectTagged(*root_, tag, out);
  Runtime* rt = Runtime::currentOrNull();
  if (rt && rt->scene() == this) collectTagged(rt->kept(), tag, out);
  return out;
}

namespace scenes {

void registerBuilder(const std::string& name, SceneBuilder builder) { builders()[name] = std::move(builder); }
bool exists(const std::string& name) { return builders().count(name) != 0; }

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [name, b] : builders()) out.push_back(name);
  return out;
}

const SceneBuilder* builderFor(const std::string& name) {
  auto it = builders().find(name);
  return it == builders().end() ? nullptr : &it->second;
}

void load(const std::string& name) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->requestSceneLoad(name);
  else log::error("Scene load without a runtime: " + name);
}

std::string currentName() {
  Runtime* rt = Runtime::currentOrNull();
  return rt && rt->scene() ? rt->scene()->name() : std::string();
}

}  // namespace scenes
}  // namespace platform
