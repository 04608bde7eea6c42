// The history screen: the table of finished matches and the delete confirmation.
#pragma once

#include "platform/scene.h"

namespace scenes {

void buildHistory(platform::Scene& scene);

}  // namespace scenes
