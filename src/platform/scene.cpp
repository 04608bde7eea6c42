/*
 * Builds scene trees under a hidden root object, searches them by name or tag, and keeps the table
 * of builders that scenes are opened from. Builders and orientations live in the current host
 * context, so registrations belong to that host. Loading by name only passes a request to the
 * runtime. Lookups reach the kept objects only through the scene the runtime has open.
 */
#include "platform/scene.h"

#include <map>

#include "platform/host_context.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace {

std::map<std::string, SceneBuilder>& builders() { return host().sceneBuilders; }

void warnDuplicateNames(const GameObject& object) {
  const auto& children = object.children();
  for (size_t i = 0; i < children.size(); ++i) {
    // Each child is compared with earlier siblings only and stops at the first match, so three
    // children sharing a name give two warnings.
    for (size_t j = 0; j < i; ++j)
      if (children[j]->name() == children[i]->name()) {
        log::warning("Two objects named " + children[i]->name() + " under " + object.name());
        break;
      }
    warnDuplicateNames(*children[i]);
  }
}

void collectTagged(const GameObject& root, std::string_view tag, std::vector<GameObject*>& out) {
  for (auto& c : root.children()) {
    if (c->destroyed()) continue;
    if (c->tag() == tag && c->activeInHierarchy()) out.push_back(c.get());
    // Runs for inactive objects too, whereas a destroyed object is skipped with its whole subtree.
    collectTagged(*c, tag, out);
  }
}

}  // namespace

// The root's label reads name_, not the moved-from parameter, so name_ must stay declared before
// root_.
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

GameObject* Scene::find(std::string_view nameOrPath) const {
  GameObject* inScene = findByRule(*root_, nameOrPath, true);
  if (inScene && inScene->activeInHierarchy()) return inScene;
  Runtime* rt = Runtime::currentOrNull();
  // An active scene object has already won; an active kept one beats an inactive scene one, and an
  // inactive kept one counts only when the scene has no match.
  if (rt && rt->scene() == this)
    if (GameObject* kept = findByRule(rt->kept(), nameOrPath, true); kept && (!inScene || kept->activeInHierarchy()))
      return kept;
  return inScene;
}

void Scene::warnAboutDuplicateNames() const { warnDuplicateNames(*root_); }

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  collectTagged(*root_, tag, out);
  Runtime* rt = Runtime::currentOrNull();
  if (rt && rt->scene() == this) collectTagged(rt->kept(), tag, out);
  return out;
}

namespace scenes {

void registerBuilder(const std::string& name, SceneBuilder builder, Orientation orientation) {
  builders()[name] = std::move(builder);
  // Portrait is stored as no entry; erasing drops a landscape left by an earlier registration of
  // the name.
  if (orientation == Orientation::portrait) host().sceneOrientations.erase(name);
  else host().sceneOrientations[name] = orientation;
}

Orientation orientationOf(const std::string& name) {
  auto it = host().sceneOrientations.find(name);
  return it == host().sceneOrientations.end() ? Orientation::portrait : it->second;
}
bool exists(const std::string& name) { return builders().count(name) != 0; }

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [name, b] : builders()) out.push_back(name);
  return out;
}

const SceneBuilder* builderFor(const std::string& name) {
  auto it = builders().find(name);
  // Points into the map: registering the name again replaces the function behind it.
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
