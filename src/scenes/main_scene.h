// The first screen.
#pragma once

#include "platform/scene.h"

namespace scenes {

void buildMain(platform::Scene& scene);

}  // namespace scenes
