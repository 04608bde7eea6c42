// The 15-byte block in which the host sends the match settings and its start time to the guest:
//   0 guest's userColor, 1 guest's cpuColor (the host's inverted), 2 whiteFirst, 3 chess960,
//   4 timedGame, 5 timing (low 8 bits), 6 byte-order flag (1: least significant byte first),
//   7..14 tick count of the host's start time, signed 64-bit, in the host's byte order.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace devicelink {

inline constexpr size_t kSettingsBlockSize = 15;
using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;

// The settings of one side of a match, as its `extraFeatures` holds them.
struct MatchSettings {
  bool userColor = false;  // true: this side plays white
  bool cpuColor = false;   // the colour of the other device's player
  bool whiteFirst = false;
  bool chess960 = false;
  bool timedGame = false;
  int timing = 0;  // index into features.timingSets

  bool operator==(const MatchSettings&) const = default;
};

struct ReceivedSettings {
  MatchSettings guest;
  int64_t startTicks = 0;  // the host's inizioWireless
};

inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Built by the host from its own settings: the colours are inverted for the guest.
SettingsBlock encodeSettingsBlock(const MatchSettings& host, int64_t startTicks,
                                  bool littleEndian = kLittleEndian);
// Read by the guest. A flag byte other than 1 reads as false. Refused (nothing): a time control
// that is not one of the `timingCount` sets, a byte-order flag other than 0 or 1, a start time
// outside the date-time range.
std::optional<ReceivedSettings> decodeSettingsBlock(std::span<const uint8_t, kSettingsBlockSize> block,
                                                    size_t timingCount, bool littleEndian = kLittleEndian);

// Gathers a block of n bytes from reads of any length. Bytes beyond n in the read that completes
// it (part of a repeated copy) are dropped.
class BlockAssembler {
 public:
  explicit BlockAssembler(size_t n) : buffer_(n) {}
  void add(std::span<const uint8_t> bytes);
  bool complete() const { return count_ >= buffer_.size(); }
  const std::vector<uint8_t>& block() const { return buffer_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t count_ = 0;
};

}  // namespace devicelink
