// The tile the interface icons sit on: a rounded ivory face with a soft shadow and a wood rim,
// so that an icon reads on whatever panel the screen puts it.
#pragma once

#include "platform/geometry.h"
#include "screens/art/raster.h"

namespace screens::art {

// The face of a tile drawn on a square canvas, in pixels (y down).
struct TileFace {
  float x, y, size;
  Vec2 centre() const { return {x + size / 2, y + size / 2}; }
};

// Paints shadow, face and rim on the whole canvas; returns where the face is.
TileFace paintTile(Canvas& canvas);

}  // namespace screens::art
