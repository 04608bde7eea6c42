// Consent over a scripted consent SDK: the first start inside and outside the area, answers
// already given, failures, the closing message, the warning and its top space, the settings
// screen's copy of the form events, and what the answer does to the ad requests.
#include <gtest/gtest.h>

#include "platform/layout.h"
#include "platform/preferences.h"
#include "services/analytics.h"
#include "services/annunci.h"
#include "services/build_settings.h"
#include "services/consent.h"
#include "services/fake_consent_sdk.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "support/headless_fixture.h"

namespace {

using services::Consent;
using settings::ConsentStatus;
using settings::features;

// Each test starts with initial settings, a reset Consent and a fake SDK that, unless told
// otherwise, answers UNKNOWN from inside the area. Consent keeps static state from one screen to
// the next, so opening the menu again is a return within the same process, and resetForTests
// followed by openMenu stands for a new start. Stored preferences survive that reset, which is
// what the tests of earlier answers rely on.
class ConsentTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    features::resetToInitialValues();
    services::analytics::followConsentStatus();  // as main() connects them
    Consent::resetForTests();
    sdk = std::make_shared<testing_support::FakeConsentSdk>();
    services::consentSdk().install(sdk);
  }
  void TearDown() override {
    services::consentSdk().install(nullptr);
    HeadlessFixture::TearDown();
  }

  // The menu screen: the consent controller on "Main", the warning hidden as laid out.
  void openMenu() {
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      auto& warning = child(canvas, "warning");
      warning.setActive(false);
      auto& top = child(canvas, "topSpace");
      auto& space = top.addComponent<platform::LayoutElement>();
      space.preferredHeight = 0;
      consent = &child(canvas, "Main").addComponent<Consent>();
      // Both references are set before the first frame runs, so the component has them when it
      // starts.
      consent->warning = warning.ref();
      consent->topSpace = top.getComponentRef<platform::LayoutElement>();
    }, "menu");
    frames(1);
  }
  void closeForm(const std::string& message) {
    // Addressed to the name Consent recorded when the menu started, so openMenu has to come first.
    platform::messages::post(Consent::gameObjectName, services::consent_events::closed, message);
    frames(2);
  }
  bool warningShown() { return runtime->find("warning")->activeSelf(); }
  float topSpace() { return runtime->find("topSpace")->getComponent<platform::LayoutElement>()->preferredHeight; }
  // The default of -7 is a value no test stores, so a missing key cannot be mistaken for a stored
  // 0.
  static int consentAsked() { return platform::prefs::getInt("consentAsked", -7); }

  std::shared_ptr<testing_support::FakeConsentSdk> sdk;
  Consent* consent = nullptr;
};

TEST_F(ConsentTest, FirstStartInsideTheAreaChoosingNonPersonalised) {
  openMenu();
  EXPECT_TRUE(features::initialized);
  EXPECT_EQ(Consent::gameObjectName, "Main");
  ASSERT_EQ(sdk->infoRequests.size(), 1u);
  EXPECT_EQ(sdk->infoRequests[0], std::vector<std::string>{services::build_settings::adNetwork().publisherId});
  EXPECT_TRUE(platform::log::contains("consentInfo requested"));
  EXPECT_TRUE(platform::log::contains("onConsentInfoUpdated: UNKNOWN"));
  EXPECT_TRUE(platform::log::contains("EEA"));
  EXPECT_TRUE(platform::log::contains("Loading Form"));
  ASSERT_EQ(sdk->forms.size(), 1u);
  const auto& form = *sdk->forms[0];
  EXPECT_EQ(form.loads, 1);
  EXPECT_EQ(form.options.listenerObjectName, "Main");
  EXPECT_EQ(form.options.privacyUrl, settings::Lang::getString("urlPrivacy"));
  EXPECT_TRUE(form.options.personalizedOption);
  EXPECT_TRUE(form.options.nonPersonalizedOption);
  // Nothing is stored while the form is open; the answer is written when the closing message
  // arrives.
  EXPECT_FALSE(platform::prefs::hasKey("consentAsked"));
  EXPECT_FALSE(warningShown());

  closeForm("1.");
  EXPECT_TRUE(platform::log::contains("Consent form was closed: 1"));
  EXPECT_EQ(consentAsked(), 1);
  EXPECT_EQ(features::consentStatus(), ConsentStatus::NON_PERSONALIZED);
  // The new status reaches analytics through the connection made in SetUp.
  EXPECT_FALSE(services::analytics::isCollectionEnabled());
  EXPECT_TRUE(warningShown());
  EXPECT_EQ(topSpace(), Consent::kWarningSpace);
  EXPECT_EQ(services::Annunci::adRequest().extras.at("npa"), "1");
}

TEST_F(ConsentTest, FirstStartOutsideTheAreaOffersNoFormAndAsksAgainNextProcess) {
  sdk->inEeaOrUnknown = false;
  openMenu();
  EXPECT_TRUE(platform::log::contains("Not EEA"));
  EXPECT_TRUE(sdk->forms.empty());
  EXPECT_EQ(platform::prefs::getInt("consentAsked", 0), 0);
  EXPECT_EQ(services::Annunci::adRequest().extras.at("npa"), "0");

  // Back to the menu in the same process: no second request.
  openMenu();
  EXPECT_EQ(sdk->infoRequests.size(), 1u);
  // A new process asks again, as nothing was stored.
  Consent::resetForTests();
  openMenu();
  EXPECT_EQ(sdk->infoRequests.size(), 2u);
}

TEST_F(ConsentTest, AnAnswerGivenBeforeIsUsedWithoutAsking) {
  struct Case {
    int stored;
    bool warning;
  };
  // Each round lays out a new menu with the warning hidden and a top space of 0, so the result for
  // 2 owes nothing to the round for 1.
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    Consent::resetForTests();
    platform::prefs::setInt("consentAsked", c.stored);
    sdk->infoRequests.clear();
    openMenu();
    frames(1);
    EXPECT_TRUE(sdk->infoRequests.empty());
    EXPECT_EQ(static_cast<int>(features::consentStatus()), c.stored);
    EXPECT_EQ(warningShown(), c.warning);
    EXPECT_EQ(topSpace(), c.warning ? Consent::kWarningSpace : 0);
  }
}

TEST_F(ConsentTest, InfoAnswersOtherThanUnknownAndAFailedUpdate) {
  sdk->infoAnswer = ConsentStatus::NON_PERSONALIZED;
  openMenu();
  frames(1);
  EXPECT_TRUE(sdk->forms.empty());
  EXPECT_TRUE(warningShown());
  EXPECT_FALSE(platform::prefs::hasKey("consentAsked"));  // the update result is not stored

  Consent::resetForTests();
  // Set back by hand, so that the answer of the part before cannot pass for the result of this
  // one.
  features::setConsentStatus(ConsentStatus::UNKNOWN);
  sdk->infoAnswer = ConsentStatus::PERSONALIZED;
  openMenu();
  frames(1);
  EXPECT_TRUE(sdk->forms.empty());
  EXPECT_EQ(features::consentStatus(), ConsentStatus::PERSONALIZED);
  EXPECT_FALSE(warningShown());

  Consent::resetForTests();
  features::setConsentStatus(ConsentStatus::UNKNOWN);
  // Without an answer the fake reports a failed update. The status then stays UNKNOWN, no form is
  // built and ads are still requested with "npa" 0.
  sdk->infoAnswer.reset();
  platform::log::clearRecent();
  openMenu();
  EXPECT_TRUE(platform::log::contains("FailedToUpdateConsentInfo"));
  EXPECT_TRUE(sdk->forms.empty());
  EXPECT_EQ(features::consentStatus(), ConsentStatus::UNKNOWN);
  EXPECT_EQ(services::Annunci::adRequest().extras.at("npa"), "0");
}

TEST_F(ConsentTest, TheClosingMessageIsTheStatusAndOneIgnoredCharacter) {
  // The last character is dropped whatever it is, so "12" is read as "1". What remains must be a
  // whole number: "1 ." leaves "1 " and gives 0, as does "x", which leaves nothing. 99999999999
  // does not fit an int and gives 0 too, while 7 passes through because the range of statuses is
  // not checked here.
  const std::pair<const char*, int> cases[] = {
      {"1.", 1}, {"2x", 2}, {"0.", 0}, {"12", 1}, {"+2.", 2}, {"x", 0}, {"", 0},
      {"ab.", 0}, {"1 .", 0}, {"99999999999.", 0}, {"7.", 7},
  };
  for (auto [message, status] : cases) EXPECT_EQ(Consent::statusFromClosingMessage(message), status) << message;
}

TEST_F(ConsentTest, AnUnreadableAnswerIsStoredAsUnknownAndAsksAgain) {
  openMenu();
  closeForm("?.");
  EXPECT_TRUE(platform::log::contains("Consent form was closed: 0"));
  // A real 0 is stored, as the helper would return -7 for a missing key. The next start treats it
  // like no answer and sends a second request.
  EXPECT_EQ(consentAsked(), 0);
  EXPECT_FALSE(warningShown());
  Consent::resetForTests();
  openMenu();
  EXPECT_EQ(sdk->infoRequests.size(), 2u);
}

TEST_F(ConsentTest, FormEventsAreLoggedAndTheSettingsCopyLeavesTheWarningAlone) {
  openMenu();
  platform::messages::post("Main", services::consent_events::loaded, "");
  platform::messages::post("Main", services::consent_events::opened, "");
  platform::messages::post("Main", services::consent_events::error, "offline");
  // The posted messages are delivered, and so logged, during this frame.
  frames(1);
  EXPECT_TRUE(platform::log::contains("Consent form loaded successfully"));
  EXPECT_TRUE(platform::log::contains("Consent form was displayed"));
  EXPECT_TRUE(platform::log::contains("Consent form error: offline"));

  // Personalised first, then non-personalised from the settings screen.
  closeForm("2.");
  EXPECT_FALSE(warningShown());
  // Called directly, as a screen other than the menu does it. The answer is stored and the status
  // changes, but with updateWarning false the open menu's warning stays hidden.
  EXPECT_TRUE(Consent::handleFormEvent(services::consent_events::closed, "1.", /*updateWarning=*/false));
  frames(1);
  EXPECT_EQ(consentAsked(), 1);
  EXPECT_EQ(features::consentStatus(), ConsentStatus::NON_PERSONALIZED);
  EXPECT_FALSE(warningShown());
  // An operation that is not one of the form's events returns false, so the caller can tell that
  // it was not handled.
  EXPECT_FALSE(Consent::handleFormEvent("onSomethingElse", "", false));
  // The warning appears when the menu screen next opens.
  openMenu();
  EXPECT_TRUE(warningShown());
}

TEST_F(ConsentTest, TheFormOpenedOnDemandRunsOnTheInterfaceThreadForTheNamedObject) {
  // With an answer already stored, opening the menu builds no form, so the ones counted below come
  // from the calls on demand.
  platform::prefs::setInt("consentAsked", 2);
  openMenu();
  consent->openPersonalDataForm();
  // The call only queues the work; the form is built and loaded when the interface thread's work
  // runs.
  EXPECT_TRUE(sdk->forms.empty());
  sdk->runUiThreadWork();
  ASSERT_EQ(sdk->forms.size(), 1u);
  EXPECT_EQ(sdk->forms[0]->loads, 1);
  // The settings screen points the events at itself.
  Consent::openPersonalDataFormFor("settingsCamera");
  // Still the first form, as the second request is waiting in the queue.
  EXPECT_EQ(sdk->forms.size(), 1u);
  sdk->runUiThreadWork();
  EXPECT_EQ(sdk->forms.back()->options.listenerObjectName, "settingsCamera");
}

}  // namespace
