// Consent: the ad-personalisation consent controller of the first menu screen. It loads
// `features` when created, asks the consent SDK for the status at the first start of the process,
// offers the consent form inside the area (or where the location is unknown) until the user
// answers, stores the answer under "consentAsked", and shows `warning` (with room made by
// `topSpace`) while ads are non-personalised.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/layout.h"
#include "platform/object.h"
#include "services/consent_sdk.h"
#include "settings/features.h"

namespace services {

// A pending change of a visibility: set from any thread, consumed on the main thread.
class PendingVisibility {
 public:
  void set(bool visible) { value_.store(visible ? 1 : 0, std::memory_order_release); }
  void clear() { value_.store(kNone, std::memory_order_release); }
  std::optional<bool> peek() const { return decode(value_.load(std::memory_order_acquire)); }
  // The pending value, which is cleared.
  std::optional<bool> take() { return decode(value_.exchange(kNone, std::memory_order_acq_rel)); }

 private:
  static constexpr int kNone = -1;
  static std::optional<bool> decode(int v) { return v == kNone ? std::nullopt : std::optional<bool>(v == 1); }
  // Release/acquire: nothing else is published through it; it only keeps the value whole.
  std::atomic<int> value_{kNone};
};

class Consent : public platform::Component {
 public:
  // The screen object the form's events are delivered to.
  static inline std::string gameObjectName;
  // True until the first start of the controller in this process.
  static inline bool launch = true;
  // A pending change of the warning's visibility, consumed by the next frame.
  static inline PendingVisibility setWarning;
  static inline std::shared_ptr<ConsentForm> form;

  // Shown while ads are non-personalised; room for it is made above the screen content.
  platform::Ref<platform::GameObject> warning;
  platform::Ref<platform::LayoutElement> topSpace;
  static constexpr float kWarningSpace = 50;

  void awake() override;
  void start() override;
  void update() override;
  void onMessage(const std::string& operation, const std::string& text) override;
  void dump(platform::DumpLines& out) const override;

  // Builds and loads the consent form for `gameObjectName`.
  static void loadForm();
  // Runs loadForm on the SDK's interface thread (a control of the menu screen).
  void openPersonalDataForm();
  // The settings screen's privacy button: the form's events go to `objectName`, and loadForm
  // runs on the SDK's interface thread.
  static void openPersonalDataFormFor(const std::string& objectName);

  // The four form events, shared with the settings screen, which passes updateWarning = false.
  // False when `operation` is not one of them.
  static bool handleFormEvent(const std::string& operation, const std::string& text, bool updateWarning);
  // The status a closing message names: all characters but the last; 0 if they are no number.
  static int statusFromClosingMessage(const std::string& message);
  static const char* statusName(settings::ConsentStatus status);

  // The consent-info listener's two answers.
  static void onConsentInfoUpdated(settings::ConsentStatus consentStatus);
  static void onFailedToUpdateConsentInfo(const std::string& errorDescription);

  // Back to the state of a fresh process (tests).
  static void resetForTests();
};

}  // namespace services
