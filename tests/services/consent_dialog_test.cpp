// The desktop consent SDK and its dialog: the location is unknown and the info update answers
// UNKNOWN; the form shows the game's own dialog and delivers its four events through the bus to
// the object it was built for.
#include <gtest/gtest.h>

#include "support/recording_url_opener.h"
#include "platform/message_bus.h"
#include "services/consent.h"
#include "services/consent_dialog.h"
#include "services/url_opener.h"
#include "settings/lang.h"
#include "support/headless_fixture.h"
#include "support/tap.h"

namespace {

using services::consent_events::closed;
using services::consent_events::error;
using services::consent_events::loaded;
using services::consent_events::opened;

using testing_support::RecordingOpener;

// The tests run the desktop SDK itself, with only the URL opener replaced by a recording one. What
// the form reports travels over the message bus to the FormEvents component on "Main Camera",
// which writes it to events, while moreEvents collects presses of the button behind the form.
class ConsentDialogTest : public testing_support::HeadlessFixture {
 protected:
  // Receives the messages addressed to its object and keeps each one as operation(text), for
  // example the closed event with "1." in the brackets.
  struct FormEvents : platform::Component {
    std::vector<std::string>* out = nullptr;
    void onMessage(const std::string& operation, const std::string& text) override {
      out->push_back(operation + "(" + text + ")");
    }
  };
  void SetUp() override {
    HeadlessFixture::SetUp();
    // With null installed, get() returns the desktop SDK.
    services::consentSdk().install(nullptr);
    opener = std::make_shared<RecordingOpener>();
    services::urlOpener().install(opener);
  }
  void TearDown() override {
    services::urlOpener().install(nullptr);
    HeadlessFixture::TearDown();
  }
  void openScreen() {
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      // Large enough to lie under the form, so a touch that got through would be recorded as a
      // press.
      auto& behind = child(canvas, "buttonBehind", {0, -150}, {900, 400});
      behind.addComponent<platform::Image>();
      behind.addComponent<platform::Button>().addListener([this] { moreEvents.push_back("pressed behind"); });
      child(canvas, "Main Camera").addComponent<FormEvents>().out = &events;
    });
  }
  void loadForm(std::optional<std::string> privacyUrl = "https://quorvath.example/en/privacy") {
    form = services::consentSdk().get().buildForm({.privacyUrl = privacyUrl,
                                                   .listenerObjectName = "Main Camera",
                                                   .personalizedOption = true,
                                                   .nonPersonalizedOption = true});
    form->load();
    // load() only posts its messages; they reach the listener object during this frame.
    frames(1);
  }
  std::shared_ptr<services::ConsentForm> form;
  std::shared_ptr<RecordingOpener> opener;
};

TEST_F(ConsentDialogTest, TheDesktopReportsAnUnknownStatusFromAnUnknownLocation) {
  struct Listener : services::ConsentInfoUpdateListener {
    std::vector<settings::ConsentStatus> answers;
    void onConsentInfoUpdated(settings::ConsentStatus s) override { answers.push_back(s); }
    void onFailedToUpdateConsentInfo(const std::string&) override { FAIL(); }
  };
  auto listener = std::make_shared<Listener>();
  services::consentSdk().get().requestConsentInfoUpdate({"pub-0"}, listener);
  // The answer has arrived by the time the request returns, without a frame being run.
  EXPECT_EQ(listener->answers, std::vector<settings::ConsentStatus>{settings::ConsentStatus::UNKNOWN});
  EXPECT_TRUE(services::consentSdk().get().isRequestLocationInEeaOrUnknown());
}

TEST_F(ConsentDialogTest, EachOptionClosesTheFormWithItsStatus) {
  // The closing message is the number of the chosen status followed by one more character.
  const std::pair<const char*, const char*> cases[] = {{"consentNonPersonalized", "1."}, {"consentPersonalized", "2."}};
  for (auto [button, message] : cases) {
    SCOPED_TRACE(button);
    events.clear();
    openScreen();
    // Shows that the button does react while no form is open. With one such press in each of the
    // two rounds, a count above 2 at the end would mean that a tap on the form had reached it.
    testing_support::tap(*runtime, "buttonBehind");
    loadForm();
    EXPECT_EQ(events, (std::vector<std::string>{std::string(loaded) + "(loaded)", std::string(opened) + "(opened)"}));
    ASSERT_NE(runtime->find("consentForm"), nullptr);
    EXPECT_EQ(runtime->find("consentTitleTx")->getComponent<platform::Label>()->text(),
              settings::Lang::getString("consentTitleTx"));
    testing_support::tap(*runtime, button);
    frames(1);
    EXPECT_EQ(events.back(), std::string(closed) + "(" + message + ")");
    EXPECT_EQ(runtime->find("consentForm"), nullptr);
  }
  // Pressed before each form, never through it: the shade keeps the touches from the screen behind.
  EXPECT_EQ(moreEvents.size(), 2u);
}

TEST_F(ConsentDialogTest, ThePrivacyLinkOpensTheAddressAndAFormWithoutOneHasNoLink) {
  openScreen();
  loadForm();
  testing_support::tap(*runtime, "consentPrivacyTx");
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://quorvath.example/en/privacy"});
  ASSERT_NE(runtime->find("consentForm"), nullptr);  // still open

  loadForm(std::nullopt);  // a second form replaces the first
  // One more frame, so that the replaced form is gone before the count.
  frames(1);
  // Counts the live forms directly, since find() returns a single object and would not reveal a
  // second one.
  std::vector<platform::GameObject*> forms;
  for (auto& root : runtime->scene()->root().children())
    if (root->name() == "consentForm" && !root->destroyed()) forms.push_back(root.get());
  EXPECT_EQ(forms.size(), 1u);
  EXPECT_EQ(runtime->find("consentPrivacyTx"), nullptr);
}

TEST_F(ConsentDialogTest, WithNoScreenOpenTheFormReportsAnError) {
  EXPECT_FALSE(services::showConsentDialog({}, [](settings::ConsentStatus) {}));
  // Empties the queue, so that takeAll() returns only what the load below posts.
  platform::messages::clear();
  services::consentSdk().get().buildForm({.listenerObjectName = "Main Camera"})->load();
  // The queue is read directly: there is no scene with an object to receive the messages.
  auto posted = platform::messages::takeAll();
  ASSERT_EQ(posted.size(), 2u);
  // The form still counts as loaded; the error comes from the attempt to show it.
  EXPECT_EQ(posted[0].operation, loaded);
  EXPECT_EQ(posted[1].operation, error);
  EXPECT_EQ(posted[1].objectName, "Main Camera");
}

}  // namespace
