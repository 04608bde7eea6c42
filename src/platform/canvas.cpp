/*
 * Finds the canvases in an object tree, puts the on-screen ones in drawing order and converts
 * between pixels and layout units.
 */
#include "platform/canvas.h"

#include <algorithm>

namespace platform {

float Canvas::scaleFactor(Vec2 screenPixels) {
  float shortSide = std::min(screenPixels.x, screenPixels.y);
  // At 1920x1080 the factor is 1080 / 900 = 1.2 and the canvas measures 1600x900 units. An empty
  // screen gives 1, which keeps sizeInUnits() from dividing by zero.
  return shortSide > 0 ? shortSide / kReferenceShortSide : 1.0f;
}

Vec2 Canvas::sizeInUnits(Vec2 screenPixels) { return screenPixels / scaleFactor(screenPixels); }

void findCanvases(GameObject& object, CanvasList& out) {
  if (!object.activeSelf() || object.destroyed()) return;
  if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->enabled()) {
    out.push_back({canvas, &object});
    return;
  }
  for (auto& c : object.children()) findCanvases(*c, out);
}

CanvasList screenCanvasesInDrawingOrder(CanvasList canvases) {
  std::erase_if(canvases, [](auto& entry) { return entry.first->mode != Canvas::Mode::screenSpace; });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  return canvases;
}

}  // namespace platform
