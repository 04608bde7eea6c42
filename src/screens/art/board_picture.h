// The board picture: light and dark squares in a frame, and the coordinate letters and digits
// as separate overlays for white's and for black's view.
#pragma once

#include "platform/sprite.h"
#include "screens/art/palette.h"

namespace screens::art {

// Pixels per square of the board picture, and the frame's width in squares on every side.
inline constexpr int kBoardSquarePixels = 96;
inline constexpr float kBoardFrameSquares = 0.5f;
// Side of the whole picture: 8 squares and two frame widths.
inline constexpr int kBoardPicturePixels = static_cast<int>(kBoardSquarePixels * (8 + 2 * kBoardFrameSquares));

// Squares and frame; a1 at the lower left. The 8x8 squares fill the middle, inset by the frame.
platform::Sprite boardPicture();
// The frame's back edge raised behind the far rank for the relief set, whose pieces stand a
// square tall: the board picture's width, `kBoardBackEdgeSquares` tall above its upper edge,
// and reaching `kBoardBackEdgeOverlap` down over it to hide its rounded corners there.
inline constexpr float kBoardBackEdgeSquares = 0.55f;
inline constexpr float kBoardBackEdgeOverlap = 0.15f;
platform::Sprite boardBackEdge();
// A transparent overlay of the board picture's size with the file letters along the bottom and
// the rank digits along the left, upright as read from white's side (a..h, 1..8 from the lower
// left) or from black's (h..a, 8..1). Lay it over the board without turning it.
platform::Sprite coordinateLabels(bool whiteView);

platform::ImageData drawBoardPicture();
platform::ImageData drawBoardBackEdge();
platform::ImageData drawCoordinateLabels(bool whiteView);

}  // namespace screens::art
