// The pictures of the game screen's buttons: the image-set button (a flat board seen from above
// for the flat set, a board in perspective with a relief pawn for the relief set) and the
// board-view toggle after a match (an open eye, a struck-out eye). All on the interface tile.
#pragma once

#include "platform/sprite.h"

namespace screens::art {

inline constexpr int kIconPixels = 128;

// Shown on the image-set button while the relief set is in use: it offers the flat set.
platform::Sprite buttImg2D();
// Shown while the flat set is in use: it offers the relief set. Its pawn comes from the 3D pass.
platform::Sprite buttImg3D();
// The board-view toggle when the final board is shown, and when the end panel is.
platform::Sprite eyeOn();
platform::Sprite eyeOff();

platform::ImageData drawButtImg2D();
platform::ImageData drawButtImg3D(platform::OffscreenRenderer* renderer);
platform::ImageData drawEye(bool open);

}  // namespace screens::art
