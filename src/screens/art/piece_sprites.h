// A piece set as the game screens hold it: 13 sprites indexed by piece code, entry 0 the empty
// square, named <prefix>_empty, <prefix>_white_pawn ... <prefix>_black_king.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/sprite.h"
#include "screens/art/piece_codes.h"

namespace screens::art {

using PieceSprites = std::array<platform::Sprite, kPieceCodes>;

// Sprites of one size whose recipe draws the piece of their code.
PieceSprites makePieceSprites(const std::string& prefix, int width, int height,
                              std::function<platform::ImageData(int code, platform::OffscreenRenderer*)> draw);

}  // namespace screens::art
