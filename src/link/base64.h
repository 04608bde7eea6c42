// Standard Base64 (RFC 4648 alphabet, "=" padding), strict on decoding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

std::string base64Encode(std::span<const uint8_t> bytes);
// Nothing when the text is not canonical padded Base64 (a bad letter, a bad length, bits left over).
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace devicelink
