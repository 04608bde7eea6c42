/*
 * Finds the graphics under a screen point by walking object trees in drawing order and reversing
 * what it collects. The point is first converted to canvas units: by the scale factor for
 * screen-space canvases, by the camera's ray for world-space ones. Both hitTest() forms bring the
 * layout up to date beforehand, because the test reads computed rectangles.
 */
#include "platform/hit_test.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/runtime.h"
#include "platform/scene3d.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "platform/world_canvas.h"

namespace platform {
namespace {

void collect(GameObject& object, Vec2 canvasPoint, int& depth, std::vector<HitResult>& out) {
  if (!object.activeSelf() || object.destroyed()) return;
  // Counted before the children are visited, so a child's depth is larger than its parent's.
  // Objects without a hit use up a number too.
  ++depth;
  for (Graphic* g : object.componentsOf<Graphic>()) {
    if (!g->enabled() || !g->raycastTarget()) continue;
    if (object.rect().containsCanvasPoint(canvasPoint)) out.push_back({&object, depth});
    // One hit per object is enough: its graphics share the same rectangle, so a second one could
    // not change the answer.
    break;
  }
  for (auto& child : object.children()) collect(*child, canvasPoint, depth, out);
}

// World-space canvases lie behind every screen-space one: their hits follow, each canvas's
// front-most first, the canvases in tree order. The camera's ray finds the point on each plane.
void hitWorldCanvases(const CanvasList& canvases, Vec2 screenPoint, std::vector<HitResult>& hits) {
  Camera* camera = nullptr;
  for (auto& [canvas, object] : canvases) {
    if (canvas->mode != Canvas::Mode::worldSpace) continue;
    // The camera is looked up only once a world-space canvas turns up; without one, no such canvas
    // can be hit.
    if (!camera && !(camera = sceneCamera())) return;
    auto canvasPoint = worldCanvasPoint(*object, *camera, screenPoint);
    if (!canvasPoint) continue;
    std::vector<HitResult> own;
    // Depth starts again for each world-space canvas, so these values compare only within one
    // canvas.
    int depth = 0;
    collect(*object, *canvasPoint, depth, own);
    hits.insert(hits.end(), own.rbegin(), own.rend());
  }
}

std::vector<HitResult> hitUnder(CanvasList canvases, Vec2 screenPoint) {
  const Vec2 canvasPoint = screenPoint / Canvas::scaleFactor(screen::size());
  std::vector<HitResult> hits;
  int depth = 0;
  for (auto& [canvas, object] : screenCanvasesInDrawingOrder(canvases)) collect(*object, canvasPoint, depth, hits);
  std::reverse(hits.begin(), hits.end());
  hitWorldCanvases(canvases, screenPoint, hits);
  return hits;
}

}  // namespace

std::vector<HitResult> hitTest(Vec2 screenPoint) {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt || !rt->scene()) return {};
  rt->ensureLayout();
  CanvasList canvases;
  findCanvases(rt->kept(), canvases);
  findCanvases(rt->scene()->root(), canvases);
  return hitUnder(std::move(canvases), screenPoint);
}

std::vector<HitResult> hitTest(GameObject& under, Vec2 screenPoint) {
  if (Runtime* rt = Runtime::currentOrNull()) rt->ensureLayout();
  // Within one subtree: the subtree's own canvas, or the subtree as part of its canvas.
  CanvasList canvases;
  findCanvases(under, canvases);
  if (!canvases.empty()) return hitUnder(std::move(canvases), screenPoint);
  // collect() checks the object itself and what lies below it, but not its ancestors, so a hidden
  // parent has to be caught here.
  if (!under.activeInHierarchy()) return {};
  Vec2 canvasPoint = screenPoint / Canvas::scaleFactor(screen::size());
  if (GameObject* canvasObject = canvasObjectOf(under)) {
    if (canvasObject->getComponent<Canvas>()->mode == Canvas::Mode::worldSpace) {
      Camera* camera = sceneCamera();
      auto point = camera ? worldCanvasPoint(*canvasObject, *camera, screenPoint) : std::nullopt;
      if (!point) return {};
      canvasPoint = *point;
    }
  }
  std::vector<HitResult> hits;
  int depth = 0;
  collect(under, canvasPoint, depth, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace platform
