#include "scenes/scene_registry.h"

#include "platform/scene.h"
#include "scenes/main_scene.h"

namespace scenes {

void registerAll() { platform::scenes::registerBuilder("main", buildMain); }

}  // namespace scenes
