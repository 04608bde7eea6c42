#include "services/analytics.h"

#include <atomic>

#include "settings/features.h"

namespace services::analytics {
namespace {

// Collection starts on, as the SDK's own default; the consent answer switches it.
std::atomic<bool> collectionEnabled{true};

}  // namespace

void setCollectionEnabled(bool enabled) { collectionEnabled.store(enabled, std::memory_order_relaxed); }
bool isCollectionEnabled() { return collectionEnabled.load(std::memory_order_relaxed); }

void followConsentStatus() {
  settings::features::consentStatusChanged = [](settings::ConsentStatus status) {
    setCollectionEnabled(status != settings::ConsentStatus::NON_PERSONALIZED);
  };
}

}  // namespace services::analytics
