// The main screen as a player meets it: on a first start the consent form, whose non-personalised
// answer shows the warning and pushes the content down by its top space; the rating prompt and
// its buttons; the dump lines scripts read.
#include <gtest/gtest.h>

#include "support/recording_url_opener.h"
#include "platform/preferences.h"
#include "screens/scene_registry.h"
#include "services/consent.h"
#include "services/rate_us.h"
#include "services/url_opener.h"
#include "settings/features.h"
#include "support/headless_fixture.h"
#include "support/tap.h"

namespace {

using testing_support::RecordingOpener;

class MainScene : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    settings::features::resetToInitialValues();
    services::Consent::resetForTests();
    services::RateUs::launch = true;
    opener = std::make_shared<RecordingOpener>();
    services::urlOpener().install(opener);
    scenes::registerAll();
  }
  void TearDown() override {
    services::urlOpener().install(nullptr);
    HeadlessFixture::TearDown();
  }
  void openMain() {
    ASSERT_TRUE(runtime->loadSceneNow("main"));
    frames(2);
  }
  float titleTop() {
    runtime->ensureLayout();
    const auto& r = runtime->find("imageTitle")->rect();
    return r.canvasCenter().y + r.height() / 2;
  }
  std::shared_ptr<RecordingOpener> opener;
};

TEST_F(MainScene, FirstStartAnswersTheFormAndTheWarningTakesItsSpace) {
  openMain();
  ASSERT_TRUE(runtime->find("consentForm"));
  EXPECT_FALSE(runtime->find("warning")->activeInHierarchy());
  const float topBefore = titleTop();

  testing_support::tap(*runtime, "consentNonPersonalized");
  frames(2);
  EXPECT_EQ(runtime->find("consentForm"), nullptr);
  EXPECT_TRUE(runtime->find("warning")->activeInHierarchy());
  EXPECT_FLOAT_EQ(topBefore - titleTop(), services::Consent::kWarningSpace);
  EXPECT_EQ(dumpValue("consentStatus"), "1");
  EXPECT_EQ(dumpValue("consentAsked"), "1");
  EXPECT_EQ(dumpValue("warning"), "1");
  EXPECT_EQ(dumpValue("launches"), "1");
  EXPECT_EQ(dumpValue("rateUs"), "0");
}

TEST_F(MainScene, TheRatingPromptAndItsButtons) {
  platform::prefs::setInt("consentAsked", 2);  // answered before: no form in the way
  platform::prefs::setInt("launches", 9);
  openMain();
  EXPECT_EQ(runtime->find("consentForm"), nullptr);
  EXPECT_EQ(dumpValue("rateUs"), "1");
  EXPECT_EQ(dumpValue("launches"), "0");
  testing_support::tap(*runtime, "maybeLater");
  EXPECT_EQ(dumpValue("rateUs"), "0");
  EXPECT_EQ(dumpValue("noRate"), "0");

  platform::prefs::setInt("launches", 10);
  openMain();  // same process: no launch counted, but the threshold holds
  ASSERT_EQ(dumpValue("rateUs"), "1");
  testing_support::tap(*runtime, "rateNow");
  EXPECT_EQ(dumpValue("rateUs"), "0");
  EXPECT_EQ(dumpValue("noRate"), "1");
  EXPECT_EQ(opener->opened.size(), 1u);

  platform::prefs::setInt("noRate", 0);
  platform::prefs::setInt("launches", 10);
  openMain();
  testing_support::tap(*runtime, "noThanks");
  EXPECT_EQ(dumpValue("noRate"), "1");
  EXPECT_EQ(opener->opened.size(), 1u);
}

}  // namespace
