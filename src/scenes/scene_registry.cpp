#include "scenes/scene_registry.h"

#include "platform/backend.h"
#include "platform/scene.h"
#include "scenes/main_scene.h"
#include "scenes/scena_layout.h"
#include "view/art/relief_pieces.h"

namespace scenes {

void registerAll() {
  platform::scenes::registerBuilder("main", buildMain);
  // The game screen's layout alone, to look at; its controller's registration replaces this.
  platform::scenes::registerBuilder("scena", [](platform::Scene& scene) { buildScenaLayout(scene); });
}

void preparePictures(platform::Backend& backend) {
  // Returning here also skips the call to images3D().
  if (backend.headless()) return;
  for (const auto& sprite : view::art::images3D()) backend.prepareSprite(sprite);
}

}  // namespace scenes
