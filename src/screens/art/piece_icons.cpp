// The promotion pictures take their left half from the ivory piece and their right half from the
// ebony one, so one picture offers the piece to either side.
#include "screens/art/piece_icons.h"

#include <string>

#include "screens/art/button_pictures.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/raster.h"
#include "screens/art/tile.h"

namespace screens::art {

// Supplies the pictures of pieces shown outside the board. The counter icons are not drawn here
// but picked from the given set, which is indexed by piece code. The promotion pictures are
// painted from the flat pieces on a tile, and their sprites are created once, on first use, and
// then shared.
std::array<platform::Sprite, 10> capturedPieceIcons(const PieceSprites& set) {
  std::array<platform::Sprite, 10> icons;
  for (size_t i = 0; i < icons.size(); ++i) icons[i] = set[static_cast<size_t>(kCapturedIconCodes[i])];
  return icons;
}

platform::ImageData drawPromotionPicture(PieceKind kind) {
  Canvas canvas(kIconPixels, kIconPixels);
  const TileFace face = paintTile(canvas);
  const Vec2 base{face.centre().x, face.y + face.size * 0.9f};
  const float square = face.size * 0.5f;
  // Two separate canvases with the same base and square size, so that the outlines of both halves
  // meet at the middle.
  Canvas ivory(kIconPixels, kIconPixels), ebony(kIconPixels, kIconPixels);
  paintFlatPiece(ivory, pieceCode(kind, true), base, square);
  paintFlatPiece(ebony, pieceCode(kind, false), base, square);
  platform::ImageData left = ivory.toImage(), right = ebony.toImage();
  const int middle = kIconPixels / 2;
  // Overwrites the right half of the ivory picture, alpha included, so no ivory shows through
  // along the ebony piece's edge.
  for (int y = 0; y < kIconPixels; ++y)
    for (int x = middle; x < kIconPixels; ++x)
      for (int k = 0; k < 4; ++k) left.pixel(x, y)[k] = right.pixel(x, y)[k];
  canvas.draw(left, 0, 0);
  return canvas.toImage();
}

const std::array<platform::Sprite, 4>& promotionPictures2D() {
  static const std::array<platform::Sprite, 4> pictures = [] {
    std::array<platform::Sprite, 4> p;
    for (size_t i = 0; i < p.size(); ++i) {
      PieceKind kind = kindOfCode(kPromotionCodes[i]);
      // The kind is captured by value because the drawing function outlives this loop. Code 5
      // gives kind 3, hence the name promotion_knight.
      p[i] = platform::makeSprite(std::string("promotion_") + kindName(kind), kIconPixels, kIconPixels,
                                  [kind](platform::OffscreenRenderer*) { return drawPromotionPicture(kind); });
    }
    return p;
  }();
  return pictures;
}

}  // namespace screens::art
