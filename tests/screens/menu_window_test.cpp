// The two-computer screens, their cards, the board choice and the consent form in a real window
// at the sizes that matter: a control of each lies whole inside the window. With
// QUORVATH_LOOK_DIR set, each case also writes its picture there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "link/location_permission.h"
#include "platform/canvas.h"
#include "platform/message_bus.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "screens/scene_registry.h"
#include "services/consent_dialog.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace {

using settings::features;

// Opens a real window, waits until it has the asked size, loads one scene, brings up at most one
// card and then measures the corners of one button in window pixels. A Look is one row of that
// table, and its name becomes both the test's name and the picture's file name. Preferences,
// features and the location permission are shared by the whole process, so they are put back after
// each case. Where no window can be made, the case is skipped.
struct Look {
  const char* name;
  int width, height;
  const char* scene;
  bool host;
  const char* card;    // an object to show, a button to click, or ""
  const char* button;  // drawn whole, with an ivory face
};
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

// Never granted and never answered: the connection screen waits and starts no radio.
class SilentPermission : public devicelink::LocationPermission {
 public:
  bool isGranted() override { return false; }
  // With no answer posted, the explanation card does not come up by itself; the permission case
  // shows it by hand.
  void request(const std::string&) override {}
  void openSettings() override {}
};

class MenuWindow : public ::testing::TestWithParam<Look> {
 protected:
  void SetUp() override { platform::prefs::reset(); }
  void TearDown() override {
    platform::prefs::reset();
    devicelink::installLocationPermission(nullptr);
    features::resetToInitialValues();
  }
};

TEST_P(MenuWindow, DrawsTheScreenInsideTheWindow) {
  const Look look = GetParam();
  // Without vsync the frames below need not wait for the display, and without a remembered size an
  // earlier run cannot decide how large the window is.
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  // Declared after the backend, so it is destroyed before the backend it runs on.
  platform::Runtime runtime(*backend);
  features::resetToInitialValues();
  platform::prefs::setInt("consentAsked", 2);
  devicelink::installLocationPermission(std::make_shared<SilentPermission>());
  scenes::registerAll();
  backend->resizeWindow(look.width, look.height);
  // A window system may take several frames to carry out a resize. The limit of 30 turns a refused
  // size into a failure at the next line instead of an endless loop.
  for (int i = 0; i < 30 && platform::screen::size() != platform::Vec2(look.width, look.height); ++i) runtime.frame();
  ASSERT_EQ(platform::screen::size(), platform::Vec2(look.width, look.height));
  features::wirelessGame = true;
  // Set before the scene loads, since host and guest get different connection screens.
  features::host = look.host;
  ASSERT_TRUE(runtime.loadSceneNow(look.scene));
  runtime.frame();
  // The guest's list is filled by hand: two devices give device0 and device1, and the second is
  // the row checked at 1280x720.
  if (std::string(look.scene) == "connection" && !look.host)
    for (const char* found : {"Phone - 00:1A:7D:DA:71:13", "Tablet - 00:1A:7D:DA:71:14"})
      platform::messages::post("Main Camera", "onDeviceFoundBluetooth", found);
  // The form is not part of the loaded scene, so it is opened through its service instead of being
  // looked up by name.
  if (std::string(look.card) == "consentForm") {
    services::ConsentFormOptions consent;
    consent.privacyUrl = "https://example.invalid/privacy";
    consent.personalizedOption = consent.nonPersonalizedOption = true;
    ASSERT_TRUE(services::showConsentDialog(consent, {}));
  } else if (auto* shown = *look.card ? runtime.find(look.card) : nullptr) {
    // A name that belongs to a button, such as technologyButton, is clicked to open what lies
    // behind it; a card such as guestCard is switched on.
    if (auto* button = shown->getComponent<platform::Button>()) button->click();
    else shown->setActive(true);
  }
  // Gives posted messages and the new layout time to take effect before the picture and the
  // measuring.
  for (int i = 0; i < 20; ++i) runtime.frame();
  backend->forceRedraw();
  runtime.frame();
  // An unset or empty variable writes no picture.
  if (const char* dir = std::getenv("QUORVATH_LOOK_DIR"); dir && *dir) {
    std::string error;
    EXPECT_TRUE(backend->screenshot(std::filesystem::path(dir) / (std::string(look.name) + ".png"), error)) << error;
  }

  platform::Vec2 corners[4];
  runtime.find(look.button)->rect().canvasCorners(corners);
  const float scale = platform::Canvas::scaleFactor(platform::screen::size());
  for (const auto& corner : corners) {
    // Corners are in canvas units, and the scale turns them into pixels: in a window 540 wide, x
    // may run from -0.5 to 540.5.
    const platform::Vec2 p = corner * scale;
    EXPECT_GE(p.x, -0.5f) << look.button;
    EXPECT_GE(p.y, -0.5f) << look.button;
    EXPECT_LE(p.x, look.width + 0.5f) << look.button;
    EXPECT_LE(p.y, look.height + 0.5f) << look.button;
  }
}

// Names use letters, digits and underscores, as GoogleTest requires, and must differ from one
// another. The guest card case has host set, because that card belongs to the host's screen.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MenuWindow,
    ::testing::Values(Look{"wireless_540x960", 540, 960, "wireless", false, "", "backButton"},
                      Look{"wireless_1280x720", 1280, 720, "wireless", false, "", "backButton"},
                      Look{"wireless_technology_1920x1080", 1920, 1080, "wireless", false, "technologyButton", "wifiButton"},
                      Look{"connection_host_540x960", 540, 960, "connection", true, "", "backButton"},
                      Look{"connection_host_1280x720", 1280, 720, "connection", true, "", "backButton"},
                      Look{"connection_guest_1280x720", 1280, 720, "connection", false, "", "device1"},
                      Look{"connection_guest_400x700", 400, 700, "connection", false, "", "backButton"},
                      Look{"connection_guest_card_1280x720", 1280, 720, "connection", true, "guestCard", "refuseGuest"},
                      Look{"connection_permission_1024x768", 1024, 768, "connection", false, "friendlyRequest",
                           "friendlyNoButton"},
                      Look{"board_choice_1280x720", 1280, 720, "playCpu", false, "chooseGraphic", "graphic2"},
                      Look{"board_choice_540x960", 540, 960, "playCpu", false, "chooseGraphic", "graphic2"},
                      Look{"consent_1280x720", 1280, 720, "main", false, "consentForm", "consentNonPersonalized"},
                      Look{"consent_540x960", 540, 960, "main", false, "consentForm", "consentNonPersonalized"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
