// Button pictures. The image-set button shows what it switches to: the flat set as a board seen
// straight from above with a flat pawn, the relief set as a board in perspective with a pawn
// rendered from its model.
#include "screens/art/button_pictures.h"

#include <functional>

#include "screens/art/flat_pieces.h"
#include "screens/art/palette.h"
#include "screens/art/raster.h"
#include "screens/art/relief_pieces.h"
#include "screens/art/tile.h"

namespace screens::art {

namespace {

constexpr int kCheckerCells = 4;

// A small checker board through a map from (u, v) in 0..1 (v = 0 at the near edge) to pixels.
void paintChecker(Canvas& canvas, const std::function<Vec2(float u, float v)>& at) {
  // Four corners are enough because both maps used here keep straight lines straight; a curving
  // map would need points along the edges.
  Path outline;
  outline.polygon({at(0, 0), at(1, 0), at(1, 1), at(0, 1)});
  for (int row = 0; row < kCheckerCells; ++row)
    for (int col = 0; col < kCheckerCells; ++col) {
      float u0 = static_cast<float>(col) / kCheckerCells, u1 = static_cast<float>(col + 1) / kCheckerCells;
      float v0 = static_cast<float>(row) / kCheckerCells, v1 = static_cast<float>(row + 1) / kCheckerCells;
      Path cell;
      cell.polygon({at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)});
      canvas.fill(cell, (row + col) % 2 == 0 ? kDarkSquare : kLightSquare);
    }
  canvas.stroke(outline, static_cast<float>(canvas.width()) * 0.025f, kInk);
}

// Paints the tile first and hands the motif the face that paintTile returns, so a motif takes its
// sizes and positions from that face.
platform::ImageData iconOf(const std::function<void(Canvas&, const TileFace&)>& motif) {
  Canvas canvas(kIconPixels, kIconPixels);
  TileFace face = paintTile(canvas);
  motif(canvas, face);
  return canvas.toImage();
}

}  // namespace

platform::ImageData drawButtImg2D() {
  return iconOf([](Canvas& canvas, const TileFace& f) {
    const float side = f.size * 0.62f, x0 = f.centre().x - side / 2, y0 = f.centre().y - side / 2;
    // v grows away from the viewer but pixel y grows downward, hence 1 - v: v = 0 lands on the
    // lower edge, y0 + side.
    paintChecker(canvas, [&](float u, float v) { return Vec2{x0 + u * side, y0 + (1 - v) * side}; });
    paintFlatPiece(canvas, 1, {f.centre().x, y0 + side * 0.82f}, side * 0.8f);
  });
}

platform::ImageData drawButtImg3D(platform::OffscreenRenderer* renderer) {
  return iconOf([renderer](Canvas& canvas, const TileFace& f) {
    // Near edge wide, far edge narrow; rows shrink with depth as under a real perspective.
    const float nearY = f.y + f.size * 0.84f, farY = f.y + f.size * 0.50f, cx = f.centre().x;
    // Apparent width falls in proportion to distance, so the far edge counts as 0.40 / 0.24 = 1.67
    // times as distant as the near one.
    const float nearHalf = f.size * 0.40f, farHalf = f.size * 0.24f, depth = nearHalf / farHalf;
    auto at = [&](float u, float v) {
      // Turns distance over the ground into height in the picture: v = 0.25, 0.5 and 0.75 give d =
      // 0.36, 0.63 and 0.83, so each row is lower than the one before it. The divisor goes from 1
      // to depth and cannot reach zero.
      float d = v * depth / (v * depth + (1 - v));
      float half = nearHalf + (farHalf - nearHalf) * d;
      return Vec2{cx + (2 * u - 1) * half, nearY + (farY - nearY) * d};
    };
    paintChecker(canvas, at);
    const int w = static_cast<int>(f.size * 0.5f);
    platform::ImageData pawn = renderReliefPiece(1, renderer, w);
    Vec2 base = at(0.5f, 0.4f);
    // Shifts left by half the width and up by 2 - kReliefBaseHeight widths, so that the pawn's
    // foot, not the picture's corner, meets base.
    canvas.draw(pawn, static_cast<int>(base.x) - w / 2,
                static_cast<int>(base.y - (2.0f - kReliefBaseHeight) * static_cast<float>(w)));
  });
}

platform::ImageData drawEye(bool open) {
  return iconOf([open](Canvas& canvas, const TileFace& f) {
    const Vec2 c = f.centre();
    const float half = f.size * 0.34f, lid = f.size * 0.30f, stroke = f.size * 0.05f;
    // The closed eye is muted by mixing in tile shade; the strike across it keeps the full ink.
    const Color ink = open ? kInk : mix(kInk, kTileShade, 0.35f);
    Path almond;
    // A quadratic curve rises only half way to its control point, so the lids peak at 0.30 * 1.25
    // / 2 = 0.19 of the face from the centre.
    almond.moveTo({c.x - half, c.y}).quadTo({c.x, c.y - lid * 1.25f}, {c.x + half, c.y});
    almond.quadTo({c.x, c.y + lid * 1.25f}, {c.x - half, c.y}).close();
    const int w = canvas.width(), h = canvas.height();
    Mask inside = fillMask(almond, w, h);
    canvas.paint(inside, Color::white());
    Mask iris = fillMask(Path().circle(c, f.size * 0.15f), w, h);
    // The iris, of radius 0.15, already fits between lids at 0.19; the cut matters once those
    // proportions change.
    iris.intersect(inside);
    canvas.paint(iris, open ? kAccent : mix(kAccent, kTileShade, 0.35f));
    canvas.fill(Path().circle(c, f.size * 0.065f), ink);
    canvas.fill(Path().circle(c + Vec2{-f.size * 0.04f, -f.size * 0.04f}, f.size * 0.025f), Color::white());
    canvas.stroke(almond, stroke, ink);
    if (!open) {
      // The strike: a face-coloured band keeps it apart from the eye under it.
      Path strike;
      strike.moveTo({c.x - half * 0.85f, c.y + half * 0.85f}).lineTo({c.x + half * 0.85f, c.y - half * 0.85f}).open();
      // Band first, line second: 0.13 of the face under 0.05 leaves 0.04 clear on each side.
      canvas.stroke(strike, stroke * 2.6f, kTileFace);
      canvas.stroke(strike, stroke, kInk);
    }
  });
}

platform::Sprite buttImg2D() {
  // Made on the first call and kept for the life of the program; later calls return the same
  // sprite.
  static const platform::Sprite s =
      platform::makeSprite("button_2d", kIconPixels, kIconPixels, [](platform::OffscreenRenderer*) { return drawButtImg2D(); });
  return s;
}

platform::Sprite buttImg3D() {
  static const platform::Sprite s = platform::makeSprite("button_3d", kIconPixels, kIconPixels, [](platform::OffscreenRenderer* r) {
    return drawButtImg3D(r);
  });
  return s;
}

platform::Sprite eyeOn() {
  static const platform::Sprite s =
      platform::makeSprite("eye_on", kIconPixels, kIconPixels, [](platform::OffscreenRenderer*) { return drawEye(true); });
  return s;
}

platform::Sprite eyeOff() {
  static const platform::Sprite s =
      platform::makeSprite("eye_off", kIconPixels, kIconPixels, [](platform::OffscreenRenderer*) { return drawEye(false); });
  return s;
}

}  // namespace screens::art
