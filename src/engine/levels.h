// The game's twenty levels as the engine plays them: the "Skill Level" option and the node budget
// of each level's search. The library knows a level by these pairs and plays it its own way.
#pragma once

#include <array>

namespace engine::levels {

inline constexpr std::array<int, 20> skillLevels{0, 2, 4, 6, 8, 10, 12, 14, 16, 18,
                                                 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
inline constexpr std::array<int, 20> levelNodes{6,     13,    29,    63,    140,   309,   680,
                                                1150,  3292,  7240,  10000, 12900, 16640, 21460,
                                                27690, 35720, 46000, 59000, 77000, 100000};

}  // namespace engine::levels
