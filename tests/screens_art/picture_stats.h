// Measures of a picture that the art tests compare: how much of it is covered, and how bright
// its ink is.
#pragma once

#include "platform/sprite.h"

namespace screens::art::testing {

// Mean alpha over the whole picture, 0..1.
double alphaShare(const platform::ImageData& image);
// Alpha-weighted mean brightness (0..255) of columns x0 .. x1 - 1 (all of them when x1 < 0);
// 0 where nothing is drawn.
double meanLuma(const platform::ImageData& image, int x0 = 0, int x1 = -1);

}  // namespace screens::art::testing
