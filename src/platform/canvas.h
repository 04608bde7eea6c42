// A canvas: the root of an interface tree. On screen it spans the window and scales layout units
// to pixels so that the short side of the screen is 900 units.
#pragma once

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

}  // namespace platform
