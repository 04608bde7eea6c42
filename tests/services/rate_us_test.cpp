// RateUs on a headless screen with a set clock: launches counted once per process, the
// reference date in two 32-bit halves, the three tests and their thresholds, "noRate", and the
// panel's three buttons (the store page through a recording URL opener).
#include <gtest/gtest.h>

#include <limits>

#include "support/recording_url_opener.h"
#include "platform/date_time.h"
#include "platform/preferences.h"
#include "services/build_settings.h"
#include "services/rate_us.h"
#include "services/url_opener.h"
#include "support/headless_fixture.h"

namespace {

using platform::DateTime;
using services::RateUs;

using testing_support::RecordingOpener;

const DateTime kStart = DateTime::fromCivil({2026, 3, 1, 10, 0, 0, 0});

class RateUsTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    RateUs::launch = true;
    now = kStart;
    platform::clock::setSource([this] { return now; });
    opener = std::make_shared<RecordingOpener>();
    services::urlOpener().install(opener);
  }
  void TearDown() override {
    platform::clock::setSource({});
    services::urlOpener().install(nullptr);
    HeadlessFixture::TearDown();
  }
  // Opens the menu screen with the prompt; thresholds: 10 launches, 7 days, or 3 days and 4 launches.
  void openMenu() {
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      auto& panel = child(canvas, "rateUs");
      panel.setActive(false);
      rate = &child(canvas, "Main").addComponent<RateUs>();
      rate->rateUs = panel.ref();
      rate->nLaunches = 10;
      rate->nDays = 7;
      rate->nDaysIf = 3;
      rate->nLaunchesIf = 4;
    });
    frames(1);
  }
  // A new process opening the menu screen.
  void launchGame() {
    RateUs::launch = true;
    openMenu();
  }
  bool panelShown() { return runtime->find("rateUs")->activeSelf(); }
  static int launches() { return platform::prefs::getInt("launches", -1); }

  DateTime now;
  std::shared_ptr<RecordingOpener> opener;
  RateUs* rate = nullptr;
};

TEST_F(RateUsTest, FirstLaunchCountsOneAndSetsTheReferenceDateOnlyOncePerProcess) {
  launchGame();
  EXPECT_EQ(launches(), 1);
  EXPECT_EQ(RateUs::referenceDate(), kStart);
  EXPECT_FALSE(panelShown());
  now = kStart + platform::TimeSpan::fromSeconds(3600);
  openMenu();  // back to the menu in the same process
  EXPECT_EQ(launches(), 1);
  EXPECT_EQ(RateUs::referenceDate(), kStart);
}

TEST_F(RateUsTest, ThePromptAppearsByLaunchesByDaysOrByBoth) {
  struct Case {
    const char* what;
    int launchesBefore;  // stored before this launch, which adds one
    double daysElapsed;
    bool shown;
  };
  const Case cases[] = {
      {"ninth launch, two days", 8, 2.9, false},
      {"ninth launch, six days: days and launches together", 8, 6.9, true},
      {"tenth launch", 9, 0, true},
      {"seven days", 0, 7.0, true},
      {"just under seven days, three launches", 2, 6.99, false},
      {"three days and four launches", 3, 3.0, true},
      {"three days and three launches", 2, 3.5, false},
      {"four launches but under three days", 3, 2.99, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::prefs::deleteAll();
    platform::prefs::setInt("launches", c.launchesBefore);
    RateUs::storeReferenceDate(kStart);
    now = kStart + platform::TimeSpan::fromSeconds(c.daysElapsed * 86400);
    launchGame();
    EXPECT_EQ(panelShown(), c.shown);
    // Shown: the counters start again from this launch.
    EXPECT_EQ(launches(), c.shown ? 0 : c.launchesBefore + 1);
    EXPECT_EQ(RateUs::referenceDate(), c.shown ? now : kStart);
  }
}

TEST_F(RateUsTest, NoRateStopsThePromptButLaunchesAreStillCounted) {
  platform::prefs::setInt("noRate", 1);
  platform::prefs::setInt("launches", 50);
  RateUs::storeReferenceDate(kStart);
  now = kStart + platform::TimeSpan::fromSeconds(30 * 86400.0);
  launchGame();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(launches(), 51);
}

TEST_F(RateUsTest, TheReferenceDateKeepsBothSignedHalves) {
  // Low half with its top bit set, so it is stored as a negative int.
  const DateTime date = DateTime::fromTicks(0x08DE'1234'8765'4321);
  RateUs::storeReferenceDate(date);
  EXPECT_LT(platform::prefs::getInt("lowerFirstLaunch", 0), 0);
  EXPECT_EQ(platform::prefs::getInt("upperFirstLaunch", 0), 0x08DE1234);
  EXPECT_EQ(RateUs::referenceDate(), date);
}

TEST_F(RateUsTest, ThePanelButtons) {
  platform::prefs::setInt("launches", 9);
  launchGame();
  ASSERT_TRUE(panelShown());
  rate->maybeLater();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(platform::prefs::getInt("noRate", 0), 0);
  EXPECT_TRUE(opener->opened.empty());

  rate->noThanks();
  EXPECT_EQ(platform::prefs::getInt("noRate", 0), 1);
  EXPECT_TRUE(opener->opened.empty());

  platform::prefs::setInt("noRate", 0);
  rate->rateNow();
  EXPECT_EQ(platform::prefs::getInt("noRate", 0), 1);
  EXPECT_EQ(opener->opened, std::vector<std::string>{services::build_settings::storePage()});

  platform::prefs::setInt("noRate", 0);
  RateUs::rateFromSettings();
  EXPECT_EQ(platform::prefs::getInt("noRate", 0), 1);
  EXPECT_EQ(opener->opened.size(), 2u);
}

// Stored numbers at the int limits: a launch count at the top stays there and prompts; halves
// that form a date before the year 1 (or far ahead) are no reference the elapsed days overflow on.
TEST_F(RateUsTest, StoredNumbersAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Row {
    const char* what;
    int launches, upper, lower;
    bool shown;
    DateTime referenceAfter;
  } rows[] = {
      {"launches at INT_MAX", kMax, 0, 0, true, kStart},
      {"halves forming -2^63", 0, kMin, 0, false, kStart},
      {"halves forming -1", 0, -1, -1, false, kStart},
      {"halves forming 2^63 - 1", 0, kMax, -1, false, DateTime::fromTicks(std::numeric_limits<int64_t>::max())},
  };
  for (const auto& row : rows) {
    platform::prefs::reset();
    platform::prefs::setInt("launches", row.launches);
    platform::prefs::setInt("upperFirstLaunch", row.upper);
    platform::prefs::setInt("lowerFirstLaunch", row.lower);
    launchGame();
    EXPECT_EQ(panelShown(), row.shown) << row.what;
    EXPECT_EQ(RateUs::referenceDate(), row.referenceAfter) << row.what;
    EXPECT_GE(launches(), 0) << row.what;
  }
}

}  // namespace
