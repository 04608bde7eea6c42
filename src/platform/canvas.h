// A canvas: the root of an interface tree. On screen it spans the window and scales layout units
// to pixels so that the short side of the screen is 900 units.
#pragma once

#include <utility>
#include <vector>

#include "platform/object.h"

namespace platform {

inline constexpr float kReferenceShortSide = 900.0f;

class Canvas : public Component {
 public:
  enum class Mode { screenSpace, worldSpace };
  Mode mode = Mode::screenSpace;
  // Higher orders draw on top and are hit first.
  int sortingOrder = 0;
  // Pixels per layout unit of a screen-space canvas on a screen of this size.
  static float scaleFactor(Vec2 screenPixels);
  // The canvas size in layout units on a screen of this size.
  static Vec2 sizeInUnits(Vec2 screenPixels);
};

using CanvasList = std::vector<std::pair<Canvas*, GameObject*>>;
// The active, enabled canvases under `object`; a nested canvas draws (and is hit) as part of its
// parent, so the search stops at the first one on each branch.
void findCanvases(GameObject& object, CanvasList& out);
// Screen-space canvases in drawing order: lowest sorting order first, ties in tree order.
CanvasList screenCanvasesInDrawingOrder(CanvasList canvases);

}  // namespace platform
