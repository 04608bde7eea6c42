/*
 * Draws three white marks and wraps each one in a sprite. A draw function makes its own canvas,
 * takes its sizes as fractions of half the side, and returns the image. The matching accessor
 * passes that function to the sprite() helper once, in a function-local static, and later calls
 * return the same sprite.
 */
#include "screens/art/square_marks.h"

#include "screens/art/raster.h"

namespace screens::art {

namespace {

constexpr float kHalf = kSquareMarkPixels / 2.0f;
constexpr Vec2 kCentre{kHalf, kHalf};

platform::Sprite sprite(const char* name, platform::ImageData (*draw)()) {
  return platform::makeSprite(name, kSquareMarkPixels, kSquareMarkPixels,
                              [draw](platform::OffscreenRenderer*) { return draw(); });
}

}  // namespace

platform::ImageData drawTargetDot() {
  Canvas canvas(kSquareMarkPixels, kSquareMarkPixels);
  // Radius 0.98 * 64 = 62.72 pixels, which leaves just over a pixel for the soft edge before the
  // picture ends.
  canvas.fill(Path().circle(kCentre, kHalf * 0.98f), Color::white());
  return canvas.toImage();
}

// Round the piece, inside the square's corners, so the piece itself stays in sight.
platform::ImageData drawTargetRing() {
  Canvas canvas(kSquareMarkPixels, kSquareMarkPixels);
  canvas.stroke(Path().circle(kCentre, kHalf * 0.86f), kHalf * 0.14f, Color::white());
  return canvas.toImage();
}

// Square corners, unlike the round target marks.
platform::ImageData drawHintFrame() {
  Canvas canvas(kSquareMarkPixels, kSquareMarkPixels);
  // The inset is 6.4 pixels, so the side is 128 - 12.8 = 115.2 and the frame stays centred.
  const float inset = kHalf * 0.1f, width = kSquareMarkPixels - 2 * inset;
  canvas.stroke(Path().rect(inset, inset, width, width), kHalf * 0.13f, Color::white());
  return canvas.toImage();
}

platform::Sprite targetDot() {
  static const platform::Sprite s = sprite("target_dot", drawTargetDot);
  return s;
}
platform::Sprite targetRing() {
  static const platform::Sprite s = sprite("target_ring", drawTargetRing);
  return s;
}
platform::Sprite hintFrame() {
  static const platform::Sprite s = sprite("hint_frame", drawHintFrame);
  return s;
}

}  // namespace screens::art
