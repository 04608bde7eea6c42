// The relief-style piece set: each piece model rendered once in a three-quarter view through the
// window's 3D pass, with a soft shadow under it, into a picture one cell wide and two tall.
#pragma once

#include <array>
#include <memory>

#include "platform/object.h"
#include "platform/scene3d.h"
#include "platform/sprite.h"
#include "screens/art/piece_codes.h"
#include "screens/art/piece_sprites.h"

namespace screens::art {

// Width of a relief picture in pixels; its height is twice that.
inline constexpr int kReliefCellPixels = 128;
// Height of the middle of the piece's base above the picture's bottom edge, in cells.
inline constexpr float kReliefBaseHeight = 0.45f;

// A piece model under one light, with a camera framing one square by two.
struct ReliefStage {
  std::shared_ptr<platform::GameObject> root;
  platform::Camera* camera = nullptr;
};
ReliefStage makeReliefStage(int code);

// The picture of one piece, `width` pixels wide and twice as tall; without a renderer, the flat
// drawing in the same frame. Code 0 gives a transparent picture.
platform::ImageData renderReliefPiece(int code, platform::OffscreenRenderer* renderer, int width = kReliefCellPixels);

// The 13 sprites by piece code; entry 0 is the empty square.
const PieceSprites& images3D();

}  // namespace screens::art
