// Control faces: rounded rectangles with the tile's shading and rim.
#include "screens/art/panel_pictures.h"

#include <algorithm>
#include <memory>

#include "screens/art/palette.h"
#include "screens/art/raster.h"

namespace screens::art {

namespace {

// Paints the control faces on the CPU and wraps them as sprites. The button, the panel and the
// toggle box share drawFace and differ in radius, colours and rim, while the tick is a single
// stroked path. Each sprite is held in a function-local static, made on the first call and shared
// afterwards, and carries a function that draws its picture when asked.
constexpr Color kPanelTop = Color::rgba8(92, 68, 50);
constexpr Color kPanelBottom = Color::rgba8(70, 50, 37);
constexpr Color kPanelRim = Color::rgba8(196, 170, 132);

// A rounded face over the whole picture, shaded from `top` to `bottom`, with a rim.
platform::ImageData drawFace(int size, float radius, Color top, Color bottom, Color rim, float rimWidth) {
  Canvas canvas(size, size);
  // Keeps the rim inside the picture with a pixel to spare: a rim of 6 puts the outline 4 pixels
  // in and leaves a body 88 wide.
  const float inset = rimWidth / 2 + 1;
  Path body;
  body.roundRect(inset, inset, size - 2 * inset, size - 2 * inset, radius);
  canvas.paint(fillMask(body, size, size), [&](float, float y) {
    return mix(top, bottom, std::clamp(y / static_cast<float>(size), 0.0f, 1.0f));
  });
  // Stroked after the fill, so that the rim covers the body's edge.
  canvas.stroke(body, rimWidth, rim);
  return canvas.toImage();
}

platform::Sprite slicedSprite(const char* name, platform::ImageData (*draw)()) {
  auto s = std::make_shared<platform::SpriteSource>();
  s->name = name;
  s->width = kFacePixels;
  s->height = kFacePixels;
  s->make = [draw](platform::OffscreenRenderer*) { return draw(); };
  // The border must hold the whole rounded corner, or stretching would distort it. The panel needs
  // the most, an inset of 2.5 plus a radius of 24, which is 26.5 of the 30 pixels.
  for (float& b : s->border) b = kFaceBorder;
  return s;
}

}  // namespace

platform::ImageData drawButtonFace() { return drawFace(kFacePixels, 22, kTileFace, kTileShade, kAccent, 4); }

platform::ImageData drawPanelFace() { return drawFace(kFacePixels, 24, kPanelTop, kPanelBottom, kPanelRim, 3); }

platform::ImageData drawToggleBox() { return drawFace(kFacePixels, 18, kTileFace, kTileShade, kInk, 6); }

platform::ImageData drawToggleTick() {
  Canvas canvas(kFacePixels, kFacePixels);
  const float s = kFacePixels;
  Path tick;
  // With y down, at 96 pixels the stroke runs from about (23, 50) down to (41, 68) and up to (74,
  // 29).
  tick.moveTo({s * 0.24f, s * 0.52f}).lineTo({s * 0.43f, s * 0.71f}).lineTo({s * 0.77f, s * 0.30f}).open();
  canvas.stroke(tick, s * 0.12f, Color::rgba8(40, 120, 56));
  return canvas.toImage();
}

platform::Sprite buttonFace() {
  static const platform::Sprite s = slicedSprite("button_face", drawButtonFace);
  return s;
}

platform::Sprite panelFace() {
  static const platform::Sprite s = slicedSprite("panel_face", drawPanelFace);
  return s;
}

platform::Sprite toggleBox() {
  static const platform::Sprite s = slicedSprite("toggle_box", drawToggleBox);
  return s;
}

platform::Sprite toggleTick() {
  // Made without slicedSprite, so no nine-slice border is set here: the tick has no corners to
  // preserve.
  static const platform::Sprite s = platform::makeSprite("toggle_tick", kFacePixels, kFacePixels,
                                                         [](platform::OffscreenRenderer*) { return drawToggleTick(); });
  return s;
}

}  // namespace screens::art
