#include "platform/hit_test.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/widgets.h"

namespace platform {
namespace {

void collect(GameObject& object, Vec2 canvasPoint, int& depth, std::vector<HitResult>& out) {
  if (!object.activeSelf() || object.destroyed()) return;
  ++depth;
  for (Graphic* g : object.componentsOf<Graphic>()) {
    if (!g->enabled() || !g->raycastTarget()) continue;
    if (object.rect().containsCanvasPoint(canvasPoint)) out.push_back({&object, depth});
    break;
  }
  for (auto& child : object.children()) collect(*child, canvasPoint, depth, out);
}

std::vector<HitResult> hitUnder(CanvasList canvases, Vec2 screenPoint) {
  const Vec2 canvasPoint = screenPoint / Canvas::scaleFactor(screen::size());
  std::vector<HitResult> hits;
  int depth = 0;
  for (auto& [canvas, object] : screenCanvasesInDrawingOrder(std::move(canvases)))
    collect(*object, canvasPoint, depth, hits);
  std::reverse(hits.begin(), hits.end());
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
  if (!under.activeInHierarchy()) return {};
  const Vec2 canvasPoint = screenPoint / Canvas::scaleFactor(screen::size());
  std::vector<HitResult> hits;
  int depth = 0;
  collect(under, canvasPoint, depth, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace platform
