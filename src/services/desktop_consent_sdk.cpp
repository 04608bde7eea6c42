// The desktop consent SDK: no consent server, so the location is unknown and the status is
// UNKNOWN until the user answers; the form is the game's own dialog, which delivers the four
// form events through the message bus like the phone's form listener. Everything runs on the
// main thread.
#include <utility>

#include "platform/message_bus.h"
#include "services/consent_dialog.h"
#include "services/consent_sdk.h"

namespace services {
namespace {

class DesktopConsentForm : public ConsentForm {
 public:
  explicit DesktopConsentForm(ConsentFormOptions options) : options_(std::move(options)) {}

  void load() override {
    const std::string& target = options_.listenerObjectName;
    platform::messages::post(target, consent_events::loaded, "loaded");
    const bool shown = showConsentDialog(options_, [target](settings::ConsentStatus status) {
      // The closing message is the status followed by one character, which listeners ignore.
      platform::messages::post(target, consent_events::closed, std::to_string(static_cast<int>(status)) + ".");
    });
    if (shown)
      platform::messages::post(target, consent_events::opened, "opened");
    else
      platform::messages::post(target, consent_events::error, "no screen to show the form on");
  }

 private:
  ConsentFormOptions options_;
};

class DesktopConsentSdk : public ConsentSdk {
 public:
  void requestConsentInfoUpdate(const std::vector<std::string>&,
                                std::shared_ptr<ConsentInfoUpdateListener> listener) override {
    if (listener) listener->onConsentInfoUpdated(settings::ConsentStatus::UNKNOWN);
  }
  bool isRequestLocationInEeaOrUnknown() override { return true; }
  std::shared_ptr<ConsentForm> buildForm(const ConsentFormOptions& options) override {
    return std::make_shared<DesktopConsentForm>(options);
  }
  void runOnUiThread(std::function<void()> work) override {
    if (work) work();
  }
};

}  // namespace

std::shared_ptr<ConsentSdk> makeDesktopConsentSdk() { return std::make_shared<DesktopConsentSdk>(); }

ServiceSlot<ConsentSdk>& consentSdk() {
  static ServiceSlot<ConsentSdk> slot(makeDesktopConsentSdk);
  return slot;
}

}  // namespace services
