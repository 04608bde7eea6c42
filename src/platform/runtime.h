// The runtime: owns the open scene and the objects kept across scenes, and runs a frame:
//   input -> bus messages -> start -> interface events -> update -> tasks and delayed calls ->
//   layout -> render -> after-render -> removals -> scene load -> the backend's wait (told how long
//   until a task or delayed call is due). In a window a scene's first frame renders after its
//   after-render step, so that what that step builds is in the first picture.
// One runtime per process; main thread only.
//
// Hiding: an object that leaves the active hierarchy (itself or a parent hidden, or moved under
// a hidden parent) runs nothing. Its components get onDisable; their tasks stop and their delayed
// calls (Component::invoke) are cancelled, both for good: showing the object again gives
// onEnable and starts neither again, so whatever shows a panel starts what the panel runs.
// Disabling one component (setEnabled(false)) only stops its update and after-render steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/draw_list.h"
#include "platform/keyboard_focus.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

// A press that travels farther than this (canvas units) before it lifts is a drag, not a click:
// a piece dragged across a control on a panel must not work the control.
inline constexpr float kClickTravel = 30;

struct HostContext;

class Runtime {
 public:
  explicit Runtime(Backend& backend);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static Runtime* currentOrNull();

  Backend& backend() { return backend_; }
  // The host state of this runtime (host_context.h); current while the runtime lives.
  HostContext& context() { return *context_; }
  // The open scene (nullptr before the first load).
  Scene* scene() { return scene_.get(); }
  // Holder of the objects kept across scene loads.
  GameObject& kept() { return *kept_; }
  // Moves a top-level object to the kept objects.
  void keepAcrossScenes(GameObject& object);
  // The object of that name in the open scene or among the kept ones.
  GameObject* find(std::string_view name) const;

  // Opens a scene at once (start-up, tests). Unknown names are logged and change nothing.
  bool loadSceneNow(const std::string& name);
  // Opens a scene at the end of the current frame.
  void requestSceneLoad(const std::string& name);
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // Runs one frame.
  void frame();
  // Runs frames until quit is requested (by the game or the backend).
  void run();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const;
  // Runs the quit step: onQuit for every component, preferences flushed. Idempotent.
  void shutdown();

  // Tab focus over the open scene's controls.
  KeyboardFocus& keyboardFocus() { return keyboardFocus_; }

  // Brings the layout up to date with the tree and the screen.
  void ensureLayout();
  // Real seconds until something of the open screen is due by itself (Backend::setSecondsUntilDue).
  double secondsUntilDue();
  // The canvas pass of the last rendered frame.
  const DrawList& drawList() const { return drawList_; }

  // Object-tree hooks.
  void attachedToScene(GameObject& object);
  void activeChanged(GameObject& object, bool wasActive);
  void componentAdded(Component& component);
  void scheduleRemoval(GameObject& object);
  void scheduleRemoval(Component& component);

 private:
  template <class F>
  void forEachLiveComponent(F&& f);
  void collectLive();
  void deliverMessages();
  void processInterfaceEvents();
  void render();
  void removeScheduled();
  void loadPendingScene();
  void destroyTree(GameObject& object);

  std::unique_ptr<HostContext> context_;  // first: everything below may reach it
  Backend& backend_;
  std::unique_ptr<Scene> scene_;
  DrawList drawList_;
  std::shared_ptr<GameObject> kept_;
  std::string pendingScene_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool sceneShown_ = false;  // the open scene has had a frame rendered
  std::vector<std::shared_ptr<GameObject>> removals_;
  std::vector<Component*> componentRemovals_;
  std::vector<Component*> live_;  // this frame's components on active objects, tree order
  uint64_t liveGeneration_ = 0;
  struct Press {
    int fingerId;
    Ref<GameObject> target;
    Vec2 from;         // where the finger went down, in pixels
    bool dragged = false;  // it travelled farther than kClickTravel: a drag, never a click
  };
  std::vector<Press> presses_;
  KeyboardFocus keyboardFocus_;
};

}  // namespace platform
