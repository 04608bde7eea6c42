// Annunci over a scripted ads SDK: the banner task's delays and slot maths, the 50 s retry, the
// interstitial loaded 35 s after each banner task, the "npa" extra, showing an interstitial that
// is or is not ready, and the desktop SDK that never fills.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/layout.h"
#include "platform/screen.h"
#include "services/annunci.h"
#include "services/build_settings.h"
#include "services/fake_ads_sdk.h"
#include "settings/features.h"
#include "support/headless_fixture.h"

namespace {

using services::Annunci;
using services::BannerLayout;
using settings::ConsentStatus;
using settings::features;

// Each test gets a scripted SDK, a tagged banner slot and a running Annunci component. SetUp
// installs the fake before it opens the scene, so the component starts against it; the tests then
// call loadAds, advance time by whole frames and read what the fake recorded. TearDown takes the
// fake out again because the installed SDK would otherwise outlive the test.
class AnnunciTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    features::resetToInitialValues();
    sdk = std::make_shared<testing_support::FakeAdsSdk>();
    services::adsSdk().install(sdk);
    platform::screen::setDpi(320);
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      auto& slot = child(canvas, "bannerSlot", {0, 750}, {900, 100});
      slot.setTag("ads");
      ads = &child(canvas, "Main Camera").addComponent<Annunci>();
      ads->HandleOnAdClosed = [this] { ++adsClosed; };
    });
    // The first test reads initializedWith right after SetUp, so the component has to have started
    // by the end of this frame.
    frames(1);
  }
  void TearDown() override {
    services::adsSdk().install(nullptr);
    HeadlessFixture::TearDown();
  }
  // Time is 60 frames to the second, with a part frame rounded up: 2.9 s is 174 frames and a
  // further 0.2 s is 12, which together pass the 3 s mark at frame 180.
  void runSeconds(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60))); }

  std::shared_ptr<testing_support::FakeAdsSdk> sdk;
  Annunci* ads = nullptr;
  // Counts the calls of HandleOnAdClosed, which also runs when there was no interstitial to show.
  int adsClosed = 0;
};

TEST_F(AnnunciTest, PortraitBannerAtOnceAndInterstitialThirtyFiveSecondsLater) {
  EXPECT_EQ(sdk->initializedWith, std::vector<std::string>{services::build_settings::adNetwork().appId});
  ads->loadAds(true, 0);
  ASSERT_EQ(sdk->banners.size(), 1u);
  const auto& banner = *sdk->banners[0];
  EXPECT_EQ(banner.unitId, services::build_settings::adNetwork().bannerUnit);
  // 900 px wide at 320 dpi is 450 dp; a slot of 100 units on a 900-pixel-wide screen is 100 px.
  EXPECT_EQ(banner.layout.widthDp, 450);
  // 100 px at 320 dpi is 100 * 160 / 320 = 50 dp.
  EXPECT_EQ(banner.layout.heightDp, 50);
  EXPECT_EQ(banner.layout.placement, BannerLayout::Placement::atOrigin);
  ASSERT_EQ(banner.requests.size(), 1u);
  EXPECT_EQ(banner.requests[0].extras.at("npa"), "0");
  EXPECT_EQ(banner.requests[0].testDevices.size(), 2u);

  // The interstitial object exists as soon as the banner task has run, but it carries no request
  // until its own delay is over. The checks at 34.9 s and 35.1 s bracket that delay.
  ASSERT_EQ(sdk->interstitials.size(), 1u);
  EXPECT_EQ(sdk->interstitials[0]->unitId, services::build_settings::adNetwork().interstitialUnit);
  runSeconds(34.9);
  EXPECT_TRUE(sdk->interstitials[0]->requests.empty());
  runSeconds(0.2);
  EXPECT_EQ(sdk->interstitials[0]->requests.size(), 1u);
}

TEST_F(AnnunciTest, AFailedBannerIsRetriedAfterFiftySecondsWithItsOrientation) {
  ads->loadAds(true, 0);
  sdk->banners[0]->fail();
  runSeconds(49.9);
  EXPECT_EQ(sdk->banners.size(), 1u);
  // The failed banner stays alive through the wait and is destroyed only when the retry puts a new
  // one in its place.
  EXPECT_FALSE(sdk->banners[0]->destroyed);
  runSeconds(0.2);
  ASSERT_EQ(sdk->banners.size(), 2u);
  EXPECT_TRUE(sdk->banners[0]->destroyed);
  EXPECT_EQ(sdk->banners[1]->layout.placement, BannerLayout::Placement::atOrigin);
  // Still one interstitial for the controller; its load moved to 35 s after the retry.
  EXPECT_EQ(sdk->interstitials.size(), 1u);
  // A failure of the retried banner starts another 50 s wait, so retrying does not end after one
  // attempt.
  sdk->banners[1]->fail();
  runSeconds(50.1);
  EXPECT_EQ(sdk->banners.size(), 3u);
}

TEST_F(AnnunciTest, EachBannerTaskPostponesTheInterstitialLoad) {
  ads->loadAds(true, 0);
  runSeconds(20);
  ads->loadAds(true, 0);
  runSeconds(20);  // 40 s after the first task, 20 after the second
  EXPECT_TRUE(sdk->interstitials[0]->requests.empty());
  // Now 55.1 s after the first task but 35.1 s after the second, and there is one request, not one
  // for each task.
  runSeconds(15.1);
  EXPECT_EQ(sdk->interstitials[0]->requests.size(), 1u);
}

TEST_F(AnnunciTest, ThreeDimensionalScreenWaitsThreeSecondsAndAGivenDelayIsKept) {
  // A delay of 0 means at once in portrait but becomes 3 s when the first argument is false. The 7
  // s passed further down is used unchanged.
  ads->loadAds(false, 0);
  runSeconds(2.9);
  EXPECT_TRUE(sdk->banners.empty());
  runSeconds(0.2);
  ASSERT_EQ(sdk->banners.size(), 1u);
  EXPECT_EQ(sdk->banners[0]->layout.placement, BannerLayout::Placement::dockedTop);

  ads->loadAds(true, 7);
  runSeconds(6.9);
  EXPECT_EQ(sdk->banners.size(), 1u);
  runSeconds(0.2);
  EXPECT_EQ(sdk->banners.size(), 2u);
}

TEST_F(AnnunciTest, BannerMathsInBothOrientations) {
  struct Case {
    const char* what;
    bool portrait;
    float slot;
    platform::Vec2 screen;
    float dpi;
    std::optional<int> navBar;
    BannerLayout expected;
    const char* logLine;
  };
  // Pixels become dp by 160 / dpi, and slot units become pixels by the shorter screen side / 900.
  // First row: 1080 / 3 = 360 wide, and 100 * 1080 / 900 = 120 px, so 40 high. With the navigation
  // bar: (1920 - 126) / 3 = 598. Last row: 100 * 1000 / 900 = 111.1 px, which is 55.6 dp and
  // floors to 55.
  const Case cases[] = {
      {"portrait", true, 100, {1080, 1920}, 480, std::nullopt, {360, 40, BannerLayout::Placement::atOrigin}, nullptr},
      {"landscape without navigation bar: as wide as the screen", false, 90, {1920, 1080}, 480, std::nullopt,
       {640, 36, BannerLayout::Placement::dockedTop}, "navBarHeight: not available"},
      {"landscape with navigation bar", false, 90, {1920, 1080}, 480, 126,
       {598, 36, BannerLayout::Placement::dockedTop}, "navBarHeight: 126"},
      {"a density of 0 gives 0", true, 100, {1080, 1920}, 0, std::nullopt, {0, 0, BannerLayout::Placement::atOrigin},
       nullptr},
      {"dp are floored", true, 100, {1000, 1920}, 320, std::nullopt, {500, 55, BannerLayout::Placement::atOrigin},
       nullptr},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that a navigation bar line logged by an earlier row cannot satisfy
    // this row's check.
    platform::log::clearRecent();
    auto got = Annunci::bannerLayout(c.portrait, c.slot, c.screen, c.dpi, c.navBar);
    EXPECT_EQ(got.widthDp, c.expected.widthDp) << c.what;
    EXPECT_EQ(got.heightDp, c.expected.heightDp) << c.what;
    EXPECT_EQ(got.placement, c.expected.placement) << c.what;
    if (c.logLine) {
      EXPECT_TRUE(platform::log::contains(c.logLine)) << c.what;
    }
  }
}

TEST_F(AnnunciTest, RequestsCarryNpaOneOnlyForNonPersonalised) {
  const std::pair<ConsentStatus, const char*> cases[] = {
      {ConsentStatus::UNKNOWN, "0"}, {ConsentStatus::NON_PERSONALIZED, "1"}, {ConsentStatus::PERSONALIZED, "0"}};
  for (auto [status, npa] : cases) {
    features::setConsentStatus(status);
    ads->loadAds(true, 0);
    EXPECT_EQ(sdk->banners.back()->requests.back().extras.at("npa"), npa);
    // The one interstitial is reused in every round, and its new request comes only after the 35 s
    // delay. Neighbouring rows expect different values, so a request left from the round before
    // would fail the check.
    runSeconds(35.1);
    EXPECT_EQ(sdk->interstitials[0]->requests.back().extras.at("npa"), npa);
  }
}

TEST_F(AnnunciTest, AnInterstitialNotReadyClosesAtOnceAndAReadyOneWhenTheAdCloses) {
  // No interstitial object yet, then one that is still loading: the flow goes on at once.
  ads->showInterstitial(Annunci::adType::endQuit);
  EXPECT_EQ(adsClosed, 1);
  ads->loadAds(true, 0);
  ads->showInterstitial(Annunci::adType::newGame);
  EXPECT_EQ(adsClosed, 2);
  // The type is recorded even though nothing could be shown.
  EXPECT_EQ(ads->lastAdType, Annunci::adType::newGame);
  EXPECT_EQ(sdk->interstitials[0]->shown, 0);
  EXPECT_FALSE(sdk->banners[0]->destroyed);

  sdk->interstitials[0]->loaded = true;
  ads->showInterstitial(Annunci::adType::endNewGame);
  EXPECT_EQ(ads->lastAdType, Annunci::adType::endNewGame);
  EXPECT_EQ(sdk->interstitials[0]->shown, 1);
  // Showing a ready interstitial takes the banner down, whereas the attempt that was not ready
  // left it in place.
  EXPECT_TRUE(sdk->banners[0]->destroyed);
  // Still 2 while the ad is on screen: the callback now waits for the SDK to report the close.
  EXPECT_EQ(adsClosed, 2);
  sdk->interstitials[0]->close();
  EXPECT_EQ(adsClosed, 3);
}

TEST_F(AnnunciTest, OnAdLoadedRunsWhenSetAndTheScreenClosingEndsBothAds) {
  int loadedCalls = 0;
  ads->OnAdLoaded = [&] { ++loadedCalls; };
  ads->loadAds(true, 0);
  sdk->banners[0]->loaded();
  EXPECT_EQ(loadedCalls, 1);

  // Held here so that both fakes can still be inspected and fired after the component is gone.
  auto banner = sdk->banners[0];
  auto interstitial = sdk->interstitials[0];
  platform::destroy(&ads->gameObject());
  frames(1);
  EXPECT_TRUE(banner->destroyed);
  EXPECT_TRUE(interstitial->destroyed);
  // A late answer from the SDK after the screen closed does nothing.
  banner->fail();
  interstitial->close();
  // 51 s is longer than the 50 s retry delay, so a retry started by the late failure would show up
  // as a second banner.
  runSeconds(51);
  EXPECT_EQ(sdk->banners.size(), 1u);
  EXPECT_EQ(adsClosed, 0);
}

TEST_F(AnnunciTest, DesktopSdkNeverFillsSoTheGameGoesOnAtOnce) {
  // Replaces the fake after the component has started; loadAds works with the SDK installed at the
  // time of the call.
  services::adsSdk().install(services::makeDesktopAdsSdk());
  ads->loadAds(true, 0);
  EXPECT_FALSE(ads->interstitial->isLoaded());
  // Past the 35 s load delay and short of the 50 s retry, so bannerTasks still reads 1 below.
  runSeconds(36);
  ads->showInterstitial(Annunci::adType::newGame);
  EXPECT_EQ(adsClosed, 1);
  // The failure was retried 50 s after the first task.
  platform::DumpLines lines;
  ads->dump(lines);
  EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"bannerTasks", "1"}));
  runSeconds(15);
  lines.clear();
  ads->dump(lines);
  EXPECT_EQ(lines[0].second, "2");
}

TEST_F(AnnunciTest, AScreenWithoutABannerSlotStillLoadsTheInterstitial) {
  platform::destroy(runtime->find("bannerSlot"));
  frames(1);
  ads->loadAds(true, 0);
  EXPECT_TRUE(sdk->banners.empty());
  EXPECT_TRUE(platform::log::contains("No banner slot"));
  // The interstitial's delay starts even when the banner task finds no slot and makes no banner.
  runSeconds(35.1);
  EXPECT_EQ(sdk->interstitials[0]->requests.size(), 1u);
}

}  // namespace
