/*
 * Obtains the player's consent answer and spreads it to the features, the preferences and the
 * warning on screen. On the first start of the process the stored answer is applied; if it is 0,
 * the SDK is asked, and its reply may lead to the consent form. The form reports back by messages
 * to a named object, which end in handleFormEvent. Static callbacks only record a wish in
 * setWarning, and update() applies it to the scene's objects.
 */
#include "services/consent.h"

#include <cctype>
#include <charconv>

#include "platform/layout_dirty.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "services/analytics.h"
#include "services/build_settings.h"
#include "settings/lang.h"
#include "settings/preference_keys.h"

namespace services {
namespace {

using settings::ConsentStatus;
using settings::features;

// Forwards to static functions and holds no pointer to a component, so a reply that comes after
// the screen has closed has nothing stale to reach.
class InfoListener : public ConsentInfoUpdateListener {
 public:
  void onConsentInfoUpdated(ConsentStatus consentStatus) override { Consent::onConsentInfoUpdated(consentStatus); }
  void onFailedToUpdateConsentInfo(const std::string& errorDescription) override {
    Consent::onFailedToUpdateConsentInfo(errorDescription);
  }
};

// A privacy address the form can link to: a scheme, a colon and something after it. The error
// names what is wrong, as a URL parser would.
std::optional<std::string> privacyUrl(const std::string& text, std::string& error) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0) {
    error = "no protocol: " + text;
    return std::nullopt;
  }
  // The scheme must begin with a letter; digits, plus, minus and dot are allowed after that. So
  // "a1:x" passes and "1a:x" fails.
  for (size_t i = 0; i < colon; ++i) {
    // The cast matters because the character tests are undefined for negative char values, which
    // non-ASCII bytes can have.
    const auto c = static_cast<unsigned char>(text[i]);
    if (!(std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.')))) {
      error = "unknown protocol: " + text.substr(0, colon);
      return std::nullopt;
    }
  }
  for (unsigned char c : text)
    if (std::isspace(c) || std::iscntrl(c)) {
      error = "illegal character in URL: " + text;
      return std::nullopt;
    }
  if (colon + 1 == text.size()) {
    error = "nothing after the protocol: " + text;
    return std::nullopt;
  }
  return text;
}

bool isNonPersonalized(ConsentStatus status) { return status == ConsentStatus::NON_PERSONALIZED; }

}  // namespace

void Consent::awake() {
  // Form messages are addressed by object name, so this makes the new object their receiver.
  // Clearing setWarning drops a request left over from an earlier screen.
  gameObjectName = gameObject().name();
  setWarning.clear();
  features::initialize();
}

void Consent::start() {
  // Only the first start reads the stored answer; later ones use the status already held by the
  // features.
  if (launch) {
    const int status = settings::prefkey::readInt(settings::prefkey::consentAsked);
    features::setConsentStatus(static_cast<ConsentStatus>(status));
    // A stored 0 counts as not yet answered, so the SDK is asked.
    if (status == 0) {
      consentSdk().get().requestConsentInfoUpdate({build_settings::adNetwork().publisherId},
                                                  std::make_shared<InfoListener>());
      platform::log::info("consentInfo requested");
    } else if (isNonPersonalized(static_cast<ConsentStatus>(status))) {
      setWarning.set(true);
    }
    launch = false;
  } else if (isNonPersonalized(features::consentStatus())) {
    setWarning.set(true);
  }
}

void Consent::update() {
  // take() also empties the request, so each one is applied once; without a request the warning
  // stays as it is.
  auto visible = setWarning.take();
  if (!visible) return;
  if (warning) warning->setActive(*visible);
  if (topSpace) {
    topSpace->preferredHeight = *visible ? kWarningSpace : 0;
    // Changing the height alone does not move anything; the layout has to be marked for another
    // pass.
    platform::layout::markDirty();
  }
}

void Consent::onMessage(const std::string& operation, const std::string& text) {
  handleFormEvent(operation, text, true);
}

void Consent::dump(platform::DumpLines& out) const {
  out.emplace_back("consentStatus", std::to_string(static_cast<int>(features::consentStatus())));
  out.emplace_back("consentAsked", std::to_string(settings::prefkey::readInt(settings::prefkey::consentAsked)));
  out.emplace_back("warning", warning && warning->activeSelf() ? "1" : "0");
}

void Consent::loadForm() {
  platform::log::info("Loading Form");
  std::string error;
  auto url = privacyUrl(settings::Lang::getString("urlPrivacy"), error);
  if (!url) platform::log::error(error);
  // A bad address is only logged: the form is still built, with no privacy link. The result is
  // kept in form so that it outlives this function.
  form = consentSdk().get().buildForm(
      {.privacyUrl = url, .listenerObjectName = gameObjectName, .personalizedOption = true, .nonPersonalizedOption = true});
  if (form) form->load();
}

void Consent::openPersonalDataForm() { consentSdk().get().runOnUiThread(loadForm); }

void Consent::openPersonalDataFormFor(const std::string& objectName) {
  Analytics::LogEvent("privacy_button");
  // Must be set before loadForm is queued, since loadForm reads the name to tell the form where to
  // send its events.
  gameObjectName = objectName;
  consentSdk().get().runOnUiThread(loadForm);
}

// Returns false for an operation it does not know, so a caller can handle that message itself.
// With updateWarning false, a closed form still changes the status but requests no change of the
// warning.
bool Consent::handleFormEvent(const std::string& operation, const std::string& text, bool updateWarning) {
  if (operation == consent_events::loaded) {
    platform::log::info("Consent form loaded successfully");
  } else if (operation == consent_events::opened) {
    platform::log::info("Consent form was displayed");
  } else if (operation == consent_events::error) {
    platform::log::warning("Consent form error: " + text);
  } else if (operation == consent_events::closed) {
    platform::log::info(text);
    const int status = statusFromClosingMessage(text);
    platform::log::info("Consent form was closed: " + std::to_string(status));
    // The status is set for the running game and also saved, so the next launch finds it.
    features::setConsentStatus(static_cast<ConsentStatus>(status));
    settings::prefkey::write(settings::prefkey::consentAsked, status);
    if (updateWarning) setWarning.set(isNonPersonalized(static_cast<ConsentStatus>(status)));
  } else {
    return false;
  }
  return true;
}

int Consent::statusFromClosingMessage(const std::string& message) {
  if (message.size() < 2) return 0;
  // The last character is dropped and the rest must be a whole number: "2x" gives 2, while "12"
  // gives 1. Text, overflow or an empty remainder gives 0.
  std::string_view digits(message.data(), message.size() - 1);
  // from_chars does not accept a leading plus, so it is removed here; "+1x" gives 1.
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return 0;
  return value;
}

const char* Consent::statusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::UNKNOWN: return "UNKNOWN";
    case ConsentStatus::NON_PERSONALIZED: return "NON_PERSONALIZED";
    case ConsentStatus::PERSONALIZED: return "PERSONALIZED";
  }
  return "UNKNOWN";
}

void Consent::onConsentInfoUpdated(ConsentStatus consentStatus) {
  // Unlike a closed form, this reply is not written to consentAsked, so a stored 0 stays and the
  // next launch asks the SDK again.
  features::setConsentStatus(consentStatus);
  platform::log::info(std::string("onConsentInfoUpdated: ") + statusName(consentStatus));
  switch (consentStatus) {
    case ConsentStatus::NON_PERSONALIZED: setWarning.set(true); return;
    case ConsentStatus::PERSONALIZED: return;
    case ConsentStatus::UNKNOWN: break;
  }
  // Reached only for UNKNOWN: the form is loaded only where the SDK places the player in the EEA
  // or cannot tell.
  if (consentSdk().get().isRequestLocationInEeaOrUnknown()) {
    platform::log::info("EEA");
    loadForm();
  } else {
    platform::log::info("Not EEA");
  }
}

void Consent::onFailedToUpdateConsentInfo(const std::string& errorDescription) {
  platform::log::warning("FailedToUpdateConsentInfo");
  (void)errorDescription;
}

void Consent::resetForTests() {
  gameObjectName.clear();
  // Makes the next start() behave like the first of a process and read the stored answer again.
  launch = true;
  setWarning.clear();
  form.reset();
}

}  // namespace services
