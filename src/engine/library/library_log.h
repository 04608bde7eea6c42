// The library's log: lines go to stderr with a prefix, since the library stands alone.
#pragma once

#include <string_view>

namespace chess {

void libraryLog(std::string_view line);

}  // namespace chess
