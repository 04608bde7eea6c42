// The analytics facade. Only the data-collection switch has an effect; the event operations are
// called where a match, a rating answer or a privacy link happens and record nothing.
#pragma once

#include <string_view>

namespace services::analytics {

void setCollectionEnabled(bool enabled);
bool isCollectionEnabled();

// Makes every write of features' consent status switch collection: off only for
// NON_PERSONALIZED. The app calls it once at start-up.
void followConsentStatus();

}  // namespace services::analytics

namespace services {

struct Analytics {
  // A match is set up. The record type is the game core's; nothing reads it.
  template <class ExtraFeatures>
  static void logStart(const ExtraFeatures& /*extraFeatures*/) {}
  // A finished, unedited match reaches logging: result 0 draw, 1 the person on this device was
  // not to move at the end, -1 otherwise.
  template <class MatchEndType, class ExtraFeatures>
  static void logMatch(int /*result*/, MatchEndType /*matchEndType*/, const ExtraFeatures& /*extraFeatures*/) {}
  // A finished match with an edited position reaches logging.
  static void logAlteredFinish() {}
  // The rating buttons: "rate_now", "no_thanks", "maybe_later", "rate_now_direct".
  static void logRate(std::string_view /*action*/) {}
  // "privacy_button": the settings screen opens the consent form.
  static void LogEvent(std::string_view /*name*/) {}
  static void logPrivacyOpening() {}
  static void logTermsOpening() {}
  // Never called.
  static void logNotification() {}
};

}  // namespace services
