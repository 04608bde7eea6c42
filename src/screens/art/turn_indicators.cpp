// Tokens. The flat one is a disc with the flat set's outline and edge; the domed one is shaded
// from a light at the upper left, with a highlight and a shadow on the ground. Black's tokens
// wear a rim of the flat set's light edge colour: a dark disc alone is lost on the dark screen.
#include "screens/art/turn_indicators.h"

#include <algorithm>
#include <string>

#include "screens/art/palette.h"
#include "screens/art/raster.h"

namespace screens::art {

namespace {

constexpr Color kIvoryShade = Color::rgba8(206, 192, 164);
constexpr Color kEbonyLight = Color::rgba8(112, 96, 88);

// Of the token's radius, black's light rim.
constexpr float kRim = 0.12f;

void paintFlatToken(Canvas& canvas, Vec2 c, float r, bool white) {
  if (white) {
    canvas.fill(Path().circle(c, r), kInk);
    canvas.fill(Path().circle(c, r * 0.88f), kIvory);
    return;
  }
  canvas.fill(Path().circle(c, r), kEbonyEdge);
  canvas.fill(Path().circle(c, r * (1 - kRim)), kEbonyOutline);
  canvas.fill(Path().circle(c, r * (0.9f - kRim)), kEbony);
  canvas.stroke(Path().circle(c, r * (0.8f - kRim)), r * 0.07f, kEbonyEdge);
}

void paintDomedToken(Canvas& canvas, Vec2 c, float r, bool white) {
  const int w = canvas.width(), h = canvas.height();
  Mask shadow = blurred(fillMask(Path().ellipse(c + Vec2{r * 0.08f, r * 0.16f}, {r * 1.02f, r}), w, h),
                        std::max(1, static_cast<int>(r / 8)));
  canvas.paint(shadow, kShadow.withAlpha(0.35f));
  if (!white) {
    canvas.fill(Path().circle(c, r), kEbonyEdge);
    r *= 1 - kRim;
  }
  const Color lit = white ? kIvory : kEbonyLight, dark = white ? kIvoryShade : Color::rgba8(26, 20, 18);
  const Vec2 light = c + Vec2{-r * 0.4f, -r * 0.45f};
  canvas.paint(fillMask(Path().circle(c, r), w, h), [&](float x, float y) {
    float d = std::clamp(glm::length(Vec2{x, y} - light) / (r * 1.7f), 0.0f, 1.0f);
    return mix(lit, dark, d);
  });
  canvas.stroke(Path().circle(c, r), r * 0.05f, white ? kIvoryShade : kEbonyOutline);
  Mask glint = blurred(fillMask(Path().ellipse(light + Vec2{r * 0.05f, r * 0.02f}, {r * 0.28f, r * 0.18f}), w, h),
                       std::max(1, static_cast<int>(r / 10)));
  canvas.paint(glint, Color::white().withAlpha(white ? 0.7f : 0.35f));
}

}  // namespace

platform::ImageData drawTurnIndicator(bool white, bool relief) {
  const int s = kTurnIndicatorPixels;
  Canvas canvas(s, s);
  const Vec2 c{s * 0.5f, s * (relief ? 0.47f : 0.5f)};
  const float r = s * (relief ? 0.38f : 0.42f);
  if (relief)
    paintDomedToken(canvas, c, r, white);
  else
    paintFlatToken(canvas, c, r, white);
  return canvas.toImage();
}

platform::Sprite turnIndicator(bool white, bool relief) {
  auto make = [](bool w, bool r) {
    std::string name = std::string("turn_") + (w ? "white" : "black") + (r ? "_3d" : "_2d");
    return platform::makeSprite(name, kTurnIndicatorPixels, kTurnIndicatorPixels,
                                [w, r](platform::OffscreenRenderer*) { return drawTurnIndicator(w, r); });
  };
  static const platform::Sprite sprites[2][2] = {{make(false, false), make(false, true)}, {make(true, false), make(true, true)}};
  return sprites[white ? 1 : 0][relief ? 1 : 0];
}

}  // namespace screens::art
