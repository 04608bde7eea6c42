// Pictures of pieces outside the board: the captured-piece counters' icons (the sprites of the
// set in use) and the flat promotion panel's pictures, which the game shows for either side and
// so draws as half ivory, half ebony.
#pragma once

#include <array>

#include "platform/sprite.h"
#include "screens/art/piece_codes.h"
#include "screens/art/piece_sprites.h"

namespace screens::art {

// The ten icons in counter order (kCapturedIconCodes), from a piece set.
std::array<platform::Sprite, 10> capturedPieceIcons(const PieceSprites& set);

// Knight, bishop, rook, queen on interface tiles.
const std::array<platform::Sprite, 4>& promotionPictures2D();

platform::ImageData drawPromotionPicture(PieceKind kind);

}  // namespace screens::art
