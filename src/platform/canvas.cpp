#include "platform/canvas.h"

#include <algorithm>

namespace platform {

float Canvas::scaleFactor(Vec2 screenPixels) {
  float shortSide = std::min(screenPixels.x, screenPixels.y);
  return shortSide > 0 ? shortSide / kReferenceShortSide : 1.0f;
}

Vec2 Canvas::sizeInUnits(Vec2 screenPixels) { return screenPixels / scaleFactor(screenPixels); }

}  // namespace platform
