// The ladder's fixed set of balanced openings, each a few moves of a main line.
#pragma once

#include <string>
#include <vector>

namespace ladder {

const std::vector<std::vector<std::string>>& balancedOpenings();

}  // namespace ladder
