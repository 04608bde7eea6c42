// Hit tests: every raycast target under a screen point, front-most first. Inactive objects and
// disabled graphics are skipped; canvases with a higher sorting order come first, and
// world-space canvases (hit through the scene camera's ray) after every screen-space one.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

struct HitResult {
  GameObject* object;
  int depth;  // drawing position: larger is nearer the front
};

// `screenPoint` in pixels, origin lower-left. Uses the current layout (computing it if stale).
std::vector<HitResult> hitTest(Vec2 screenPoint);
// The same under one object's subtree only (a canvas, a panel).
std::vector<HitResult> hitTest(GameObject& under, Vec2 screenPoint);

}  // namespace platform
