// The plug-ins take and return signed bytes (as the phone's radio plug-ins do); the game works with
// unsigned ones. Conversions are bit for bit, lengths never change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace devicelink {

std::vector<int8_t> toSigned(std::span<const uint8_t> bytes);
std::vector<uint8_t> toUnsigned(std::span<const int8_t> bytes);
// The log entry of a write or a read: every value in decimal, each followed by a line break.
std::string bytesLogEntry(std::span<const int8_t> bytes);

}  // namespace devicelink
