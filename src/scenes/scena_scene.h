// Scene "scena": the 2D game screen and its controller.
#pragma once

#include "platform/scene.h"

namespace scenes {

void buildScena(platform::Scene& scene);

}  // namespace scenes
