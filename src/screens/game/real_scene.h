// Scene "real": the 3D game screen, in landscape. The controls are those of "scena"; the board is
// a set of piece models on a wooden board seen across a table, its highlight cells on a
// world-space canvas laid on the squares.
#pragma once

#include "platform/scene.h"

namespace screens::game {

void buildReal(platform::Scene& scene);

}  // namespace screens::game
