// UTF-8 text to UTF-16 little-endian bytes and back, as the service records carry their parts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

// Invalid UTF-8 sequences become U+FFFD.
std::vector<uint8_t> utf8ToUtf16le(std::string_view text);
// Nothing for an odd length or an unpaired surrogate.
std::optional<std::string> utf16leToUtf8(std::span<const uint8_t> bytes);

}  // namespace devicelink
