// The analytics switch follows the consent status once the app connects them.
#include <gtest/gtest.h>

#include "services/analytics.h"
#include "settings/features.h"

namespace {

using settings::ConsentStatus;
using settings::features;

TEST(Analytics, ConsentStatusSwitchesCollection) {
  services::analytics::followConsentStatus();
  struct Case {
    int status;
    bool collecting;
  };
  // Off only for NON_PERSONALIZED; an out-of-range status leaves collection on.
  const Case cases[] = {{1, false}, {0, true}, {1, false}, {2, true}, {7, true}};
  for (const Case& c : cases) {
    features::setConsentStatus(static_cast<ConsentStatus>(c.status));
    EXPECT_EQ(services::analytics::isCollectionEnabled(), c.collecting) << c.status;
  }
  features::consentStatusChanged = nullptr;
}

}  // namespace
