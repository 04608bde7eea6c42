// The settings screen "settings": move order, Chess960, sound, clocks and time control, 2D or 3D
// board, the computer's reply delay, language, the privacy and terms links, the consent form and
// the rating button.
#pragma once

#include "platform/scene.h"
#include "screens/settings/settings_screen.h"

namespace screens::settings {

screens::settings::SettingsLayout buildSettingsLayout(platform::Scene& scene);
void buildSettings(platform::Scene& scene);

}  // namespace screens::settings
