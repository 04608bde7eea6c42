// The first screen "main": its layout, built in one call and handed to its controllers as typed
// references. The title picture in the player's language, the menu's buttons, the personal-data
// notice, the consent controller with its warning, and the rating prompt.
#pragma once

#include "platform/scene.h"
#include "screens/main/main_menu.h"

namespace screens::main {

// Lays the screen out under `scene`; sets no pictures or texts that depend on settings.
MainLayout buildMainLayout(platform::Scene& scene);

// The registered builder: the layout and its controllers (Consent first: it loads `features`).
void buildMain(platform::Scene& scene);

}  // namespace screens::main
