// Marks drawn over a highlighted square, so that what a highlight means reads at a glance: a dot
// on a square the selected piece can move to, a ring round a piece it can take, and a frame
// round the two squares of a hint. White pictures: the board tints them. The dot fills its
// picture: the board draws it small in the middle of the square.
#pragma once

#include "platform/sprite.h"

namespace screens::art {

inline constexpr int kSquareMarkPixels = 128;

platform::Sprite targetDot();
platform::Sprite targetRing();
platform::Sprite hintFrame();

platform::ImageData drawTargetDot();
platform::ImageData drawTargetRing();
platform::ImageData drawHintFrame();

}  // namespace screens::art
