// The flat piece set: silhouettes drawn from the same shapes as the models, white pieces filled
// ivory with a dark outline, black pieces filled dark with a light edge.
#pragma once

#include <array>

#include "platform/sprite.h"
#include "screens/art/piece_codes.h"
#include "screens/art/piece_sprites.h"
#include "screens/art/raster.h"

namespace screens::art {

// Pixels per cell of the flat set's source pictures; the window scales them down.
inline constexpr int kFlatCellPixels = 256;

// Draws the piece of `code` standing with the middle of its base at `base` (pixels), one square
// of the board being `squarePixels` tall. Code 0 draws nothing.
void paintFlatPiece(Canvas& canvas, int code, Vec2 base, float squarePixels);
// One cell of the flat set: a square picture of `size` pixels.
platform::ImageData drawFlatPiece(int code, int size);

// The 13 sprites by piece code; entry 0 is the empty square (a transparent picture).
const PieceSprites& images2D();

}  // namespace screens::art
