// The analytics facade. Only the data-collection switch has an effect; nothing is ever sent.
#pragma once

namespace services::analytics {

void setCollectionEnabled(bool enabled);
bool isCollectionEnabled();

// Makes every write of features' consent status switch collection: off only for
// NON_PERSONALIZED. The app calls it once at start-up.
void followConsentStatus();

}  // namespace services::analytics
