// The board: a dark-wood frame with a lighter bevel line round the squares; the squares are
// plain, so the cell highlights over them stay easy to read. Coordinates are lettered in the
// frame, in the same monoline as the titles.
#include "screens/art/board_picture.h"

#include <string>

#include "screens/art/letters.h"
#include "screens/art/raster.h"

namespace screens::art {

namespace {

constexpr float kSquare = static_cast<float>(kBoardSquarePixels);
constexpr float kFrame = kBoardSquarePixels * kBoardFrameSquares;

// Lowercase letters stand centred on their x-height, digits on their cap height.
constexpr float kXHeight = 0.68f;

Lettering coordinateStyle() { return {.size = kSquare * 0.3f, .weight = 0.13f, .tracking = 0}; }

}  // namespace

platform::ImageData drawBoardPicture() {
  const int side = kBoardPicturePixels;
  Canvas canvas(side, side);
  Path outer;
  outer.roundRect(0, 0, static_cast<float>(side), static_cast<float>(side), kSquare * 0.12f);
  canvas.fill(outer, kFrameColour);
  // A lighter line a little outside the squares, like a bevelled inner edge of the frame.
  const float bevel = kSquare * 0.05f;
  Path edge;
  edge.rect(kFrame - bevel / 2, kFrame - bevel / 2, 8 * kSquare + bevel, 8 * kSquare + bevel);
  canvas.stroke(edge, bevel, mix(kFrameColour, kDarkSquare, 0.55f));
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // Row 0 is the top of the picture (rank 8); a1, at the lower left, is dark.
      const bool dark = (col + (7 - row)) % 2 == 0;
      Path square;
      square.rect(kFrame + static_cast<float>(col) * kSquare, kFrame + static_cast<float>(row) * kSquare, kSquare, kSquare);
      canvas.fill(square, dark ? kDarkSquare : kLightSquare);
    }
  return canvas.toImage();
}

platform::ImageData drawBoardBackEdge() {
  const int width = kBoardPicturePixels;
  const int height = static_cast<int>(kSquare * (kBoardBackEdgeSquares + kBoardBackEdgeOverlap));
  Canvas canvas(width, height);
  // The board's own corner radius at the top; the lower corners fall outside, square.
  const float radius = kSquare * 0.12f;
  Path outer;
  outer.roundRect(0, 0, static_cast<float>(width), static_cast<float>(height) + 2 * radius, radius);
  canvas.fill(outer, kFrameColour);
  return canvas.toImage();
}

platform::ImageData drawCoordinateLabels(bool whiteView) {
  const int side = kBoardPicturePixels;
  Canvas canvas(side, side);
  const Lettering style = coordinateStyle();
  const float bandMiddle = kFrame + 8 * kSquare + kFrame / 2;
  for (int i = 0; i < 8; ++i) {
    // Along the bottom, left to right: a..h from white's side, h..a from black's.
    const std::string file(1, static_cast<char>(whiteView ? 'a' + i : 'h' - i));
    const float x = kFrame + (static_cast<float>(i) + 0.5f) * kSquare;
    paintText(canvas, file, {x, bandMiddle - style.size * (1 - kXHeight) / 2}, style, kCoordinateColour);
    // Up the left side, bottom to top: 1..8 from white's side, 8..1 from black's.
    const std::string rank(1, static_cast<char>(whiteView ? '1' + i : '8' - i));
    const float y = kFrame + (7.5f - static_cast<float>(i)) * kSquare;
    paintText(canvas, rank, {kFrame / 2, y}, style, kCoordinateColour);
  }
  return canvas.toImage();
}

platform::Sprite boardPicture() {
  static const platform::Sprite sprite = platform::makeSprite(
      "board", kBoardPicturePixels, kBoardPicturePixels, [](platform::OffscreenRenderer*) { return drawBoardPicture(); });
  return sprite;
}

platform::Sprite boardBackEdge() {
  static const platform::Sprite sprite = platform::makeSprite(
      "board_back_edge", kBoardPicturePixels,
      static_cast<int>(kSquare * (kBoardBackEdgeSquares + kBoardBackEdgeOverlap)),
      [](platform::OffscreenRenderer*) { return drawBoardBackEdge(); });
  return sprite;
}

platform::Sprite coordinateLabels(bool whiteView) {
  static const platform::Sprite white = platform::makeSprite(
      "coordinates_white", kBoardPicturePixels, kBoardPicturePixels,
      [](platform::OffscreenRenderer*) { return drawCoordinateLabels(true); });
  static const platform::Sprite black = platform::makeSprite(
      "coordinates_black", kBoardPicturePixels, kBoardPicturePixels,
      [](platform::OffscreenRenderer*) { return drawCoordinateLabels(false); });
  return whiteView ? white : black;
}

}  // namespace screens::art
