// The level buttons' ratings: rising with the level, rounded, and labelled in the player's language.
#include "settings/level_ratings.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "settings/lang.h"

namespace settings {
namespace {

// Strictly rising multiples of 50 add at least 50 per level, so level 20 is at least 1000. Levels
// run from 1 to 20; outside them 0 stands for no rating.
TEST(LevelRatings, RiseWithEveryLevelInStepsOfFifty) {
  for (int level = 1; level <= 20; ++level) {
    EXPECT_EQ(levelRating(level) % 50, 0) << level;
    if (level > 1) {
      EXPECT_GT(levelRating(level), levelRating(level - 1)) << level;
    }
  }
  EXPECT_GT(levelRating(1), 0);
  EXPECT_EQ(levelRating(0), 0);
  EXPECT_EQ(levelRating(21), 0);
}

TEST(LevelRatings, TextFollowsTheLanguage) {
  platform::log::setEcho(false);
  Lang::resetForTests([] { return 10; });
  Lang::setLanguage("english");
  // The number comes from levelRating itself, so only the wording and the plain digits after it
  // are checked here.
  EXPECT_EQ(levelRatingText(20), "Rating about " + std::to_string(levelRating(20)));
  Lang::setLanguage("deutsch");
  EXPECT_EQ(levelRatingText(1), "Elo etwa " + std::to_string(levelRating(1)));
  EXPECT_EQ(levelRatingText(0), "") << "no rating for a level that does not exist";
}

}  // namespace
}  // namespace settings
