#include "settings/level_ratings.h"

#include <array>

#include "settings/lang.h"

namespace settings {
namespace {

// Measured with tools/ladder: each level's Elo from its matches against the next level, placed
// so that Stockfish's own weakest setting (skill 0, how level 1 played before the library had
// levels of its own, about 1350 on Stockfish's scale) is 1350; rounded to 50.
constexpr std::array<int, 20> ratings{150,  350,  500,  700,  950,  1150, 1350, 1550, 1750, 1900,
                                      2000, 2200, 2450, 2550, 2800, 3000, 3150, 3300, 3450, 3650};

}  // namespace

int levelRating(int level) { return level >= 1 && level <= 20 ? ratings[size_t(level - 1)] : 0; }

std::string levelRatingText(int level) {
  int rating = levelRating(level);
  return rating > 0 ? Lang::getString("ratingStr") + std::to_string(rating) : std::string();
}

}  // namespace settings
