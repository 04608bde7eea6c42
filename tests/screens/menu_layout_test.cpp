// The menu screens at the window sizes the game supports, from a small portrait window to a wide
// desktop one and a tall phone: every control is drawn whole inside the screen, and the main
// menu closes its column up only on wide screens. So are the two-computer screens with their
// cards, the consent form and the board choice, with buttons at least 40 pixels tall.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/draw_list.h"
#include "platform/preferences.h"
#include "platform/message_bus.h"
#include "platform/screen.h"
#include "link/location_permission.h"
#include "screens/scene_registry.h"
#include "services/consent.h"
#include "services/consent_dialog.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "support/headless_fixture.h"

namespace {

// Loads menu scenes on a headless backend of the case's size and checks the bounds of drawn items,
// so a control that exists but was never drawn fails too. expectInside loads a scene and runs
// three frames before it calls checkInside; checkInside is called alone once a card has been
// opened, since a reload would close it. Drawn bounds are in canvas units, so the scale factor
// converts the window down for the edge checks and heights up to pixels for checkTall. A change to
// the scene needs frames before the next check.
struct Size {
  int width, height;
};
// GoogleTest finds this through the argument's namespace, so a failure names the case as 400x700
// instead of dumping bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class MenuLayout : public testing_support::HeadlessFixture, public testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // Replaces the base fixture's backend and runtime with a pair of the case's size; the runtime
    // comes second because it is built on the backend.
    backend = std::make_unique<platform::headless::HeadlessBackend>(GetParam().width, GetParam().height);
    runtime = std::make_unique<platform::Runtime>(*backend);
    settings::features::resetToInitialValues();
    services::Consent::resetForTests();
    settings::Lang::resetForTests([] { return 15; });  // German: the longest captions
    // Marks the consent question as answered, so the form does not open over the main screen.
    platform::prefs::setInt("consentAsked", 2);
    platform::prefs::setInt("maxLevelAchieved", 10);  // the advanced switch shows too
    platform::prefs::setInt("timedGame", 1);          // and the time-control row
    scenes::registerAll();
    settings::features::initialize();
  }
  void expectInside(const std::string& scene, std::initializer_list<const char*> names) {
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    frames(3);
    checkInside(scene, names);
  }
  void checkInside(const std::string& scene, std::initializer_list<const char*> names) {
    const platform::Vec2 canvas = platform::screen::size() / platform::Canvas::scaleFactor(platform::screen::size());
    for (const char* name : names) {
      const platform::DrawItem* item = backend->drawList().find(name);
      // Ends this helper only: the test goes on with its next call after a missing item.
      ASSERT_NE(item, nullptr) << scene << " " << name;
      const platform::Rect r = item->canvasBounds();
      // Leaves room for rounding at the edges: x = -0.4 passes, -0.6 fails.
      constexpr float slack = 0.5f;
      EXPECT_GE(r.x, -slack) << scene << " " << name;
      EXPECT_GE(r.y, -slack) << scene << " " << name;
      EXPECT_LE(r.x + r.width, canvas.x + slack) << scene << " " << name;
      EXPECT_LE(r.y + r.height, canvas.y + slack) << scene << " " << name;
      // An item squeezed to no width would pass the four edge checks.
      EXPECT_GT(r.width, 0) << scene << " " << name;
    }
  }
  // Buttons a finger or a pointer hits without aiming.
  void checkTall(std::initializer_list<const char*> buttons) {
    // The limit is in window pixels: a button 50 units tall at a factor of 0.8 is exactly 40 and
    // passes.
    const float scale = platform::Canvas::scaleFactor(platform::screen::size());
    for (const char* name : buttons) {
      const platform::DrawItem* item = backend->drawList().find(name);
      ASSERT_NE(item, nullptr) << name;
      EXPECT_GE(item->canvasBounds().height * scale, 40) << name;
    }
  }
  void show(const std::string& name, bool shown) {
    runtime->scene()->find(name)->setActive(shown);
    frames(2);
  }
};

// Refuses once while asking again is allowed: the connection screen shows its explanation and
// starts no radio.
class RefusingPermission : public devicelink::LocationPermission {
 public:
  bool isGranted() override { return false; }
  // The answer comes back as a message to the object that asked, so it needs frames to reach the
  // screen.
  void request(const std::string& gameObject) override {
    platform::messages::post(gameObject, "onRequestPermissionsResult", "01");
  }
  void openSettings() override {}
};

TEST_P(MenuLayout, TwoComputerScreensTheirCardsTheConsentFormAndTheBoardChoice) {
  expectInside("wireless", {"wirelessTitleStr", "technologyButton", "hostButton", "joinButton", "backButton"});
  checkTall({"technologyButton", "hostButton", "joinButton", "backButton"});
  runtime->scene()->find("technologyButton")->getComponent<platform::Button>()->click();
  frames(2);
  checkInside("wireless", {"wirelessChooseStr", "bluetoothButton", "wifiButton", "backButton"});

  // Goes in before the connection scene loads, because the explanation card checked below comes
  // from this refusal.
  devicelink::installLocationPermission(std::make_shared<RefusingPermission>());
  settings::features::wirelessGame = true;
  settings::features::host = true;
  expectInside("connection", {"connectionTitleStr", "action", "playWhiteToggleBox", "chess960ToggleBox",
                              "timedGameToggleBox", "backButton"});
  checkTall({"playWhiteToggleBox", "backButton"});
  checkInside("connection", {"friendlyRequestCard", "permissionExplainStr", "friendlyYesButton", "friendlyNoButton"});
  show("friendlyRequest", false);
  // These cards are switched on by hand, since nothing in the test leads to them.
  for (auto [card, button] : {std::pair{"noService", "noServiceReadButton"}, std::pair{"dontAskAgain", "openSettingsButton"},
                              std::pair{"guestCard", "refuseGuest"}}) {
    show(card, true);
    // The card's name serves just to label failures here; no scene is loaded.
    checkInside(card, {button});
    checkTall({button});
    show(card, false);
  }
  settings::features::host = false;
  ASSERT_TRUE(runtime->loadSceneNow("connection"));
  // Reports three devices as a radio would. Their rows count from zero, so checking device0 and
  // device2 covers both ends of the list.
  for (const char* found : {"Phone - 00:1A:7D:DA:71:13", "Tablet - 00:1A:7D:DA:71:14", "Laptop - 00:1A:7D:DA:71:15"})
    platform::messages::post("Main Camera", "onDeviceFoundBluetooth", found);
  frames(3);
  // Loading the scene again asked for the permission again, so the explanation is closed a second
  // time.
  show("friendlyRequest", false);
  checkInside("connection", {"connectionTitleStr", "device0", "device2", "backButton"});
  checkTall({"device0", "device2", "backButton"});
  devicelink::installLocationPermission(nullptr);

  ASSERT_TRUE(runtime->loadSceneNow("playCpu"));
  show("chooseGraphic", true);
  checkInside("playCpu", {"chooseGraphicTx", "graphic1", "graphic2"});
  checkTall({"graphic1", "graphic2"});

  ASSERT_TRUE(runtime->loadSceneNow("main"));
  services::ConsentFormOptions consent;
  consent.privacyUrl = "https://example.invalid/privacy";
  consent.personalizedOption = consent.nonPersonalizedOption = true;
  // With consentAsked at 2 the main screen does not open the form itself, so it is opened here,
  // with both answers on offer.
  ASSERT_TRUE(services::showConsentDialog(consent, {}));
  frames(2);
  checkInside("main", {"consentPanelRim", "consentTitleTx", "consentPrivacyTx", "consentPersonalized", "consentNonPersonalized"});
  checkTall({"consentPersonalized", "consentNonPersonalized"});
}

TEST_P(MenuLayout, EveryControlIsOnTheScreen) {
  expectInside("main", {"imageTitle", "toPlayCpu", "toPlayFriend", "toWireless", "toHistory", "toSettings",
                        "personalDataText"});
  expectInside("settings", {"firstWhBox", "firstBlBox", "chess960ToggleBox", "audioToggleBox", "timedGameBox", "timingLeft",
                            "timingRight", "perspectiveToogleBox", "orthographicToogleBox", "minTime", "maxTime",
                            "leftButton", "privacyTx", "termsTx", "privacyButton", "rateUs", "backButton"});
  expectInside("playCpu", {"mark0", "mark3", "level1", "level10Tile", "buttonAdvanced",
                           "incitingText", "avvia", "load", "backButton"});
  expectInside("playFriend", {"mark0", "mark3", "avvia", "load", "backButton"});
}

TEST_P(MenuLayout, MainSpacingFollowsTheAspect) {
  ASSERT_TRUE(runtime->loadSceneNow("main"));
  frames(2);
  const std::string spacing = dumpValue("spacing");
  // Without the cast, 400 / 700 would be 0 in whole numbers. The limit itself counts as narrow:
  // 540x900 gives 0.6, which is not above 0.6, so the spacing is 24, while 1024x768 gives 1.33 and
  // 14.
  const bool wide = static_cast<float>(GetParam().width) / GetParam().height > 0.6f;
  EXPECT_EQ(spacing, wide ? "14" : "24");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLayout,
                         testing::Values(Size{400, 700}, Size{540, 900}, Size{1024, 768}, Size{1280, 720}, Size{1920, 1080},
                                         Size{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
