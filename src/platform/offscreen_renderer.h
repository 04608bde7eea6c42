// Rendering 3D objects into a picture, for sprites made from models. The window backend
// implements it with its 3D pass; without a window there is none.
#pragma once

#include "platform/sprite.h"

namespace platform {

class GameObject;
class Camera;

class OffscreenRenderer {
 public:
  virtual ~OffscreenRenderer() = default;
  // Draws the mesh renderers and lights under `root` (which need not be in any scene) as `camera`
  // sees them, into a width x height picture with a transparent background. Blocking; main thread.
  virtual ImageData render(GameObject& root, const Camera& camera, int width, int height) = 0;
};

}  // namespace platform
