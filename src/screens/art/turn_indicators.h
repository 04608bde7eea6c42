// The turn indicators: a token in the colour of a side, shown while that side is to move (the
// game screen fades it by its tint). One pair for each piece set: flat tokens beside the flat
// set, domed ones with a soft shadow beside the relief set.
#pragma once

#include "platform/sprite.h"

namespace screens::art {

inline constexpr int kTurnIndicatorPixels = 96;

// whiteMoveImage2D / blackMoveImage2D (relief false) and whiteMoveImage3D / blackMoveImage3D.
platform::Sprite turnIndicator(bool white, bool relief);

platform::ImageData drawTurnIndicator(bool white, bool relief);

}  // namespace screens::art
