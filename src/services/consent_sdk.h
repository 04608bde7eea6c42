// The consent SDK as the consent controller sees it: the consent-info update with its listener,
// the location test, and the consent form. A form shows itself once it has loaded and delivers
// its four events as bus messages to the object named when it was built:
//   onConsentFormLoaded, onConsentFormOpened, onConsentFormError(description),
//   onConsentFormClosed(the chosen status as a decimal number followed by one more character).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/service_slot.h"
#include "settings/features.h"

namespace services {

namespace consent_events {
inline constexpr const char* loaded = "onConsentFormLoaded";
inline constexpr const char* opened = "onConsentFormOpened";
inline constexpr const char* error = "onConsentFormError";
inline constexpr const char* closed = "onConsentFormClosed";
}  // namespace consent_events

// Called on the SDK's own thread (the main thread on the desktop).
class ConsentInfoUpdateListener {
 public:
  virtual ~ConsentInfoUpdateListener() = default;
  virtual void onConsentInfoUpdated(settings::ConsentStatus consentStatus) = 0;
  virtual void onFailedToUpdateConsentInfo(const std::string& errorDescription) = 0;
};

struct ConsentFormOptions {
  std::optional<std::string> privacyUrl;  // none: the form shows no privacy link
  std::string listenerObjectName;         // where the form's events go
  bool personalizedOption = false;
  bool nonPersonalizedOption = false;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // Loads the form; it shows itself when loaded.
  virtual void load() = 0;
};

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual void requestConsentInfoUpdate(const std::vector<std::string>& publisherIds,
                                        std::shared_ptr<ConsentInfoUpdateListener> listener) = 0;
  virtual bool isRequestLocationInEeaOrUnknown() = 0;
  virtual std::shared_ptr<ConsentForm> buildForm(const ConsentFormOptions& options) = 0;
  // Runs `work` on the thread that owns the SDK's interface (the main thread on the desktop).
  virtual void runOnUiThread(std::function<void()> work) = 0;
};

// The SDK in use (the desktop one unless a test installed another).
ServiceSlot<ConsentSdk>& consentSdk();

// The desktop: the location is unknown, the info update answers UNKNOWN, and the form is the
// game's own dialog on the open screen.
std::shared_ptr<ConsentSdk> makeDesktopConsentSdk();

}  // namespace services
