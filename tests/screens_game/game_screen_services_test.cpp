// The game screen "scena" with the device services the scene registration installs, over the
// scripted ads SDK: confirmed actions go on at once when no interstitial is ready, a ready one
// holds them until it closes, the banner is sized from the slot tagged "ads" and a loaded banner
// gives the board its place back, the reminder is set when the screen opens, and the analytics
// hooks are called where a match starts and is logged.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "core/game_store.h"
#include "core/ui_game.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/screen.h"
#include "screens/game/game_screen_services.h"
#include "screens/scene_registry.h"
#include "services/annunci.h"
#include "services/fake_ads_sdk.h"
#include "services/notifications.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "support/headless_fixture.h"
#include "support/tap.h"

namespace {

using settings::features;
using AdType = core::Annunci::adType;

class GameScreenServices : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    settings::Lang::resetForTests([] { return 10; });
    features::resetToInitialValues();
    features::isCpuPlaying = false;  // two people: every move comes from a tap
    features::whiteFirst = true;
    features::userColor = true;
    features::minTime = features::maxTime = 0;
    platform::screen::setDpi(320);
    sdk = std::make_shared<testing_support::FakeAdsSdk>();
    services::adsSdk().install(sdk);
    services::Notifications::clock = [] { return services::Notifications::ClockReading{kNow, 21}; };
    core::setGameStore(nullptr);
    scenes::registerAll();
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    services::adsSdk().install(nullptr);
    services::Notifications::clock = {};
    screens::game::installGameScreenServices();
  }

  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }
  bool settled() {
    auto& g = game();
    return !g.mustDevicesBeSynch && g.alreadyReady && !g.changingScreen && !g.checksToCheck;
  }
  void openGame() {
    ASSERT_TRUE(runtime->loadSceneNow("scena"));
    ASSERT_TRUE(runUntil([this] { return settled(); }));
  }
  void runSeconds(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60))); }
  void tap(const std::string& name) { testing_support::tap(*runtime, name); }
  void play(const std::string& cells) {
    tap(cells.substr(0, 2));
    tap(cells.substr(2, 2));
    ASSERT_TRUE(runUntil([this] { return settled() || game().matchFinished; })) << cells;
  }
  void foolsMate() {
    for (const char* move : {"5152", "4644", "6163", "3773"}) play(move);
    ASSERT_TRUE(runUntil([this] { return game().endCanvas && game().endCanvas->activeInHierarchy(); }));
  }
  // Up to the yes of the dialog that leads to the interstitial of `type`.
  void confirm(AdType type) {
    switch (type) {
      case AdType::newGame:
        play("4143");
        tap("boardButton");
        tap("newGameBt");
        break;
      case AdType::endQuit:
        foolsMate();
        tap("endQuitButton");  // leaves at once: the match is over
        return;
      case AdType::endNewGame:
        foolsMate();
        tap("endNewGame");
        break;
    }
    tap("yesButton");
  }

  static constexpr int64_t kNow = 1'798'675'200'000;  // some midnight, ms since the epoch
  std::shared_ptr<testing_support::FakeAdsSdk> sdk;
};

struct AdCase {
  const char* name;
  AdType type;
  bool toMenu;
};
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

class ConfirmedAd : public GameScreenServices, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ConfirmedAd, WithoutAnInterstitialTheActionRunsAtOnce) {
  services::adsSdk().install(nullptr);  // the desktop SDK: nothing ever fills
  openGame();
  runSeconds(36);  // the interstitial has been asked for, and never becomes ready
  confirm(GetParam().type);
  if (GetParam().toMenu) {
    EXPECT_EQ(platform::scenes::currentName(), "main");
    return;
  }
  EXPECT_EQ(dumpValue("lastAdType"), std::to_string(static_cast<int>(GetParam().type)));
  EXPECT_EQ(dumpValue("moves"), "none") << "the new match started with the yes";
  EXPECT_EQ(dumpValue("matchFinished"), "0");
  EXPECT_TRUE(runUntil([this] { return settled(); }));
}

TEST_P(ConfirmedAd, AReadyInterstitialHoldsTheActionUntilItCloses) {
  sdk->fillInterstitials = true;
  openGame();
  runSeconds(36);
  ASSERT_EQ(sdk->interstitials.size(), 1u);
  auto& interstitial = *sdk->interstitials[0];
  ASSERT_TRUE(interstitial.loaded);
  const std::string movesBefore = GetParam().type == AdType::newGame ? "e2e4" : "f2f3 e7e5 g2g4 d8h4";

  confirm(GetParam().type);
  EXPECT_EQ(interstitial.shown, 1);
  EXPECT_EQ(sdk->liveBanners(), 0u) << "the banner makes way for the interstitial";
  EXPECT_EQ(dumpValue("lastAdType"), std::to_string(static_cast<int>(GetParam().type)));
  EXPECT_EQ(dumpValue("isAskingConfirm"), "0");
  frames(3);
  EXPECT_EQ(platform::scenes::currentName(), "scena");
  EXPECT_EQ(dumpValue("moves"), movesBefore) << "nothing happens while the ad is on screen";

  interstitial.close();
  frames(2);
  if (GetParam().toMenu) {
    EXPECT_EQ(platform::scenes::currentName(), "main");
    return;
  }
  EXPECT_EQ(dumpValue("moves"), "none");
  EXPECT_EQ(dumpValue("matchFinished"), "0");
  EXPECT_EQ(sdk->liveBanners(), 1u) << "the new match refreshes the banner";
  EXPECT_TRUE(runUntil([this] { return settled(); }));
}

INSTANTIATE_TEST_SUITE_P(Actions, ConfirmedAd,
                         ::testing::Values(AdCase{"newGame", AdType::newGame, false},
                                           AdCase{"endQuit", AdType::endQuit, true},
                                           AdCase{"endNewGame", AdType::endNewGame, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenServices, TheBannerFillsTheSlotTaggedAds) {
  features::setConsentStatus(settings::ConsentStatus::NON_PERSONALIZED);
  openGame();
  auto slots = runtime->scene()->findWithTag("ads");
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->name(), "banner");
  ASSERT_EQ(sdk->banners.size(), 1u);
  const auto& banner = *sdk->banners[0];
  // A 900-pixel-wide screen at 320 dpi is 450 dp wide; the slot's units are its pixels here.
  EXPECT_EQ(banner.layout.widthDp, 450);
  EXPECT_EQ(banner.layout.heightDp, static_cast<int>(std::floor(slots[0]->rect().height() / 2)));
  EXPECT_GT(banner.layout.heightDp, 0);
  EXPECT_EQ(banner.layout.placement, services::BannerLayout::Placement::atOrigin);
  ASSERT_EQ(banner.requests.size(), 1u);
  EXPECT_EQ(banner.requests[0].extras.at("npa"), "1");
  EXPECT_EQ(dumpValue("bannerTasks"), "1");
  EXPECT_FALSE(banner.onLoaded) << "at 9:16 the banner area is in the layout from the start";
  features::setConsentStatus(settings::ConsentStatus::UNKNOWN);
}

TEST_F(GameScreenServices, OnAWideScreenALoadedBannerTakesItsPlaceBackAndThePiecesAreLaidOutAgain) {
  runtime.reset();
  backend = std::make_unique<platform::headless::HeadlessBackend>(1080, 1600);
  runtime = std::make_unique<platform::Runtime>(*backend);
  scenes::registerAll();  // the scenes belong to the runtime
  openGame();
  auto* banner = runtime->find("banner");
  ASSERT_TRUE(banner);
  auto* area = banner->getComponent<platform::LayoutElement>();
  ASSERT_TRUE(area);
  EXPECT_TRUE(area->ignoreLayout) << "the board has the banner's place until an ad is there";
  auto* piece = runtime->find("0");  // a8's rook, made first
  ASSERT_TRUE(piece);
  piece->rect().setSizeDelta({1, 1});  // so that the re-layout shows
  runtime->ensureLayout();
  auto* bar = runtime->find("bottomAction");
  const float barBefore = bar->rect().canvasCenter().y;

  sdk->banners.back()->loaded();
  frames(3);
  EXPECT_FALSE(area->ignoreLayout);
  EXPECT_NE(bar->rect().canvasCenter().y, barBefore) << "the controls make room for the banner";
  const float cell = game().gridPawns->rect().width() / 8;
  EXPECT_FLOAT_EQ(piece->rect().sizeDelta().x, cell);
  EXPECT_FLOAT_EQ(piece->rect().anchoredPosition().x, 0);
}

TEST_F(GameScreenServices, TheReminderIsSetWhenTheScreenOpensNotAtEachMatch) {
  openGame();
  const int64_t expected = services::Notifications::alarmTime({kNow, 21});
  EXPECT_EQ(platform::prefs::getInt64(services::Notifications::kReminderAtKey), expected);

  services::Notifications::clock = [] { return services::Notifications::ClockReading{kNow + 3'600'000, 22}; };
  tap("boardButton");
  tap("newGameBt");
  tap("yesButton");
  EXPECT_EQ(platform::prefs::getInt64(services::Notifications::kReminderAtKey), expected);
}

TEST_F(GameScreenServices, AnalyticsHearEachStartAndEachLoggedMatch) {
  int starts = 0, altered = 0;
  std::vector<std::pair<int, std::string>> logged;
  auto& hooks = core::gameServices();
  hooks.logStart = [&](const core::ExtraFeatures&) { ++starts; };
  hooks.logMatch = [&](int result, const std::string& type, const core::ExtraFeatures&) { logged.emplace_back(result, type); };
  hooks.logAlteredFinish = [&] { ++altered; };
  services::adsSdk().install(nullptr);
  openGame();
  EXPECT_EQ(starts, 1);

  foolsMate();  // white is mated: the person holding the device (white) was to move
  tap("endNewGame");
  tap("yesButton");
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(logged, (std::vector<std::pair<int, std::string>>{{-1, "scacco matto"}}));
  EXPECT_EQ(altered, 0);
  ASSERT_TRUE(runUntil([this] { return settled(); }));

  game().isMatchAltered = true;  // as a confirmed position edit leaves it
  foolsMate();
  tap("endQuitButton");
  EXPECT_EQ(altered, 1);
  EXPECT_EQ(logged.size(), 1u) << "an edited match is not logged as a match";
}

}  // namespace
