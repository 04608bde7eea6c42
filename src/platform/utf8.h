// Checking text from outside for well-formed UTF-8 before it reaches code that needs it.
#pragma once

#include <string_view>

namespace platform {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace platform
