/*
 * Reinterprets bytes between signed and unsigned form and lists signed ones as text for the log.
 */
#include "link/signed_bytes.h"

#include <bit>

namespace devicelink {

std::vector<int8_t> toSigned(std::span<const uint8_t> bytes) {
  std::vector<int8_t> out(bytes.size());
  // The bit pattern stays: 200 becomes -56, and toUnsigned makes it 200 again.
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = std::bit_cast<int8_t>(bytes[i]);
  return out;
}

std::vector<uint8_t> toUnsigned(std::span<const int8_t> bytes) {
  std::vector<uint8_t> out(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = std::bit_cast<uint8_t>(bytes[i]);
  return out;
}

std::string bytesLogEntry(std::span<const int8_t> bytes) {
  std::string entry;
  // to_string takes the byte as an integer, so 65 is logged as "65", not as the letter A.
  for (int8_t b : bytes) entry += std::to_string(b) + "\n";
  return entry;
}

}  // namespace devicelink
