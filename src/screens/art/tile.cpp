// Tiles: a blurred shadow a little below, a face shading from ivory at the top to a warmer tone
// at the bottom, and a thin rim.
#include "screens/art/tile.h"

#include <algorithm>

#include "screens/art/palette.h"

namespace screens::art {

TileFace paintTile(Canvas& canvas) {
  const float s = static_cast<float>(std::min(canvas.width(), canvas.height()));
  const TileFace face{s * 0.06f, s * 0.05f, s * 0.88f};
  const float radius = face.size * 0.2f;
  Path shadow;
  shadow.roundRect(face.x, face.y + s * 0.03f, face.size, face.size, radius);
  canvas.paint(blurred(fillMask(shadow, canvas.width(), canvas.height()), std::max(1, static_cast<int>(s / 48))),
               kShadow.withAlpha(0.28f));
  Path body;
  body.roundRect(face.x, face.y, face.size, face.size, radius);
  const float top = face.y, height = face.size;
  canvas.paint(fillMask(body, canvas.width(), canvas.height()),
               [&](float, float y) { return mix(kTileFace, kTileShade, std::clamp((y - top) / height, 0.0f, 1.0f)); });
  canvas.stroke(body, s * 0.03f, kAccent);
  return face;
}

}  // namespace screens::art
