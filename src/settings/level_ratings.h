// The computer's approximate strength at each level, for the pre-game screen's level buttons:
// ratings measured with tools/ladder, rounded to 50.
#pragma once

#include <string>

namespace settings {

// The rating of level 1..20; 0 for any other level.
int levelRating(int level);
// The button text under the level number: "ratingStr" followed by the rating ("Rating about 1200").
std::string levelRatingText(int level);

}  // namespace settings
