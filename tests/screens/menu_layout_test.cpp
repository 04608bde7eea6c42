// The menu screens at the window sizes the game supports, from a small portrait window to a wide
// desktop one and a tall phone: every control is drawn whole inside the screen, and the main
// menu closes its column up only on wide screens.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/draw_list.h"
#include "platform/preferences.h"
#include "platform/screen.h"
#include "screens/scene_registry.h"
#include "services/consent.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "support/headless_fixture.h"

namespace {

struct Size {
  int width, height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class MenuLayout : public testing_support::HeadlessFixture, public testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    backend = std::make_unique<platform::headless::HeadlessBackend>(GetParam().width, GetParam().height);
    runtime = std::make_unique<platform::Runtime>(*backend);
    settings::features::resetToInitialValues();
    services::Consent::resetForTests();
    settings::Lang::resetForTests([] { return 15; });  // German: the longest captions
    platform::prefs::setInt("consentAsked", 2);
    platform::prefs::setInt("maxLevelAchieved", 10);  // the advanced switch shows too
    platform::prefs::setInt("timedGame", 1);          // and the time-control row
    scenes::registerAll();
    settings::features::initialize();
  }
  void expectInside(const std::string& scene, std::initializer_list<const char*> names) {
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    frames(3);
    const platform::Vec2 canvas = platform::screen::size() / platform::Canvas::scaleFactor(platform::screen::size());
    for (const char* name : names) {
      const platform::DrawItem* item = backend->drawList().find(name);
      ASSERT_NE(item, nullptr) << scene << " " << name;
      const platform::Rect r = item->canvasBounds();
      constexpr float slack = 0.5f;
      EXPECT_GE(r.x, -slack) << scene << " " << name;
      EXPECT_GE(r.y, -slack) << scene << " " << name;
      EXPECT_LE(r.x + r.width, canvas.x + slack) << scene << " " << name;
      EXPECT_LE(r.y + r.height, canvas.y + slack) << scene << " " << name;
      EXPECT_GT(r.width, 0) << scene << " " << name;
    }
  }
};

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
  const bool wide = static_cast<float>(GetParam().width) / GetParam().height > 0.6f;
  EXPECT_EQ(spacing, wide ? "14" : "24");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLayout,
                         testing::Values(Size{400, 700}, Size{540, 900}, Size{1280, 720}, Size{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
