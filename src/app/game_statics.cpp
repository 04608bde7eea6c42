#include "app/game_statics.h"

#include "services/analytics.h"
#include "services/sound.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace app {

void resetGameStatics(std::function<int()> systemLanguage) {
  settings::features::resetToInitialValues();
  services::analytics::followConsentStatus();
  services::analytics::setCollectionEnabled(true);
  settings::Lang::resetForTests(std::move(systemLanguage));
  // The sound object ends with the runtime that kept it; a stale pointer must not survive it.
  services::Sound::sound = nullptr;
}

}  // namespace app
