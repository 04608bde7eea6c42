// The in-game options panel: each toggle from its key when the panel starts, each change written
// at once, and the check highlight's change compared with the stored value.
#include "settings/game_options.h"

#include <gtest/gtest.h>

#include "platform/preferences.h"
#include "support/headless_fixture.h"

namespace {

using settings::GameOptions;

// Drives the options panel on a headless screen with real toggles, and compares three things that
// must agree: the panel's field, its toggle and the stored preference. Preferences have to be
// written before open(), because the panel reads them when it starts, in the first frame. Later
// changes arrive through a toggle or by calling the handler directly, and a counter stands in for
// the redraw of the check highlight.
class GameOptionsTest : public testing_support::HeadlessFixture {
 protected:
  void open(bool withRotation) {
    openScene([this, withRotation](platform::Scene&, platform::GameObject& canvas) {
      auto toggle = [&](const char* name) { return child(canvas, name).addComponent<platform::Toggle>().gameObject().getComponentRef<platform::Toggle>(); };
      auto& holder = child(canvas, "GameOptions");
      options = &holder.addComponent<GameOptions>();
      options->showMovesToggle = toggle("showMovesToggle");
      options->showCheckToggle = toggle("showCheckToggle");
      options->showMovementsToggle = toggle("showMovementsToggle");
      // Without the toggle the reference stays unset, as on a screen that has no rotation option.
      if (withRotation) options->rotateChessboardToggle = toggle("rotateChessboardToggle");
      options->refreshCheck = [this] { ++refreshes; };
    });
    frames(1);
  }
  // The default -1 is neither on nor off, so it shows that a key was never written.
  static int stored(const char* key) { return platform::prefs::getInt(key, -1); }

  GameOptions* options = nullptr;
  int refreshes = 0;
};

TEST_F(GameOptionsTest, StartsFromTheKeysWhereOnlyAStoredOneIsOn) {
  platform::prefs::setInt("showMoves", 2);
  platform::prefs::setInt("showMovements", 1);
  open(true);
  EXPECT_EQ(GameOptions::gameOptions, options);
  EXPECT_FALSE(options->showMoves);
  EXPECT_FALSE(options->showMovesToggle->isOn());
  EXPECT_TRUE(options->showCheck) << "default 1";
  EXPECT_TRUE(options->showCheckToggle->isOn());
  EXPECT_TRUE(options->showMovements);
  EXPECT_TRUE(options->rotateChessboard) << "default 1";
  EXPECT_TRUE(options->rotateChessboardToggle->isOn());
  // Setting the toggles at the start must not count as a change by the player, so no redraw is
  // asked for.
  EXPECT_EQ(refreshes, 0);
}

TEST_F(GameOptionsTest, WithoutTheRotationToggleTheRotationOptionIsNotRead) {
  open(false);
  // Reading the key would have given its default 1, so false shows that it was skipped.
  EXPECT_FALSE(options->rotateChessboard);
  EXPECT_TRUE(options->showMoves);
}

TEST_F(GameOptionsTest, EveryToggleWritesItsFieldAndKeyAtOnce) {
  open(true);
  options->showMovesToggle->setIsOn(false);
  EXPECT_FALSE(options->showMoves);
  EXPECT_EQ(stored("showMoves"), 0);
  options->showMovementsToggle->setIsOn(true);
  EXPECT_TRUE(options->showMovements);
  EXPECT_EQ(stored("showMovements"), 1);
  options->rotateChessboardToggle->setIsOn(false);
  EXPECT_FALSE(options->rotateChessboard);
  EXPECT_EQ(stored("rotateChessboard"), 0);
}

TEST_F(GameOptionsTest, ACheckChangeCountsFromTheStoredValueAndRedrawsTheHighlight) {
  open(true);
  // Never written: the stored value reads as off, so switching off changes nothing.
  options->showCheckChanged(false);
  EXPECT_EQ(stored("showCheck"), -1);
  // The panel starts with a default of on, but a change is compared with a stored value that
  // defaults to off. Off against off is no change, and the field stays on.
  EXPECT_TRUE(options->showCheck);
  EXPECT_EQ(refreshes, 0);
  options->showCheckChanged(true);
  EXPECT_EQ(stored("showCheck"), 1);
  EXPECT_EQ(refreshes, 1);
  options->showCheckChanged(true);
  EXPECT_EQ(refreshes, 1) << "same as stored";
  // The direct calls left the toggle on, so switching it off is a real change: stored 1 becomes 0
  // and the count rises to 2.
  options->showCheckToggle->setIsOn(false);
  EXPECT_FALSE(options->showCheck);
  EXPECT_EQ(stored("showCheck"), 0);
  EXPECT_EQ(refreshes, 2);
  options->refreshCheck = nullptr;
  options->showCheckChanged(true);
  EXPECT_TRUE(options->showCheck) << "no hook installed: the option still changes";
}

TEST_F(GameOptionsTest, TheLivePanelIsForgottenWithItsScreen) {
  open(true);
  ASSERT_EQ(GameOptions::gameOptions, options);
  platform::destroy(&options->gameObject());
  // Destruction is completed by the frame, and the options pointer must not be followed
  // afterwards.
  frames(1);
  EXPECT_EQ(GameOptions::gameOptions, nullptr);
}

}  // namespace
