/*
 * Packs the host's match settings and start time into a fixed block, unpacks it on the guest, and
 * gathers such a block from partial reads. The sender writes ticks in its own byte order and flags
 * which one; the receiver reverses them when its order differs. Decoding checks the values that
 * could be out of range before handing them on.
 */
#include "link/settings_block.h"

#include <algorithm>
#include <cstring>

namespace devicelink {
namespace {

// The largest tick count of a date-time (the last instant of year 9999).
constexpr int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

uint8_t flag(bool b) { return b ? 1 : 0; }

}  // namespace

SettingsBlock encodeSettingsBlock(const MatchSettings& host, int64_t startTicks, bool littleEndian) {
  SettingsBlock block{};
  block[0] = flag(!host.userColor);
  block[1] = flag(!host.cpuColor);
  block[2] = flag(host.whiteFirst);
  block[3] = flag(host.chess960);
  block[4] = flag(host.timedGame);
  block[5] = static_cast<uint8_t>(host.timing & 0xFF);
  block[6] = flag(littleEndian);
  const auto bits = static_cast<uint64_t>(startTicks);
  for (int i = 0; i < 8; ++i) {
    const int shift = littleEndian ? 8 * i : 8 * (7 - i);
    // With ticks 0x0102, little-endian order puts 2 in byte 7 and 1 in byte 8; big-endian order
    // puts 1 in byte 13 and 2 in byte 14.
    block[7 + i] = static_cast<uint8_t>(bits >> shift);
  }
  return block;
}

std::optional<ReceivedSettings> decodeSettingsBlock(std::span<const uint8_t, kSettingsBlockSize> block,
                                                    size_t timingCount, bool littleEndian) {
  // The timing byte is later an index into the sets, so a value equal to the count is already too
  // large.
  if (block[5] >= timingCount || block[6] > 1) return std::nullopt;
  ReceivedSettings r;
  r.guest.userColor = block[0] == 1;
  r.guest.cpuColor = block[1] == 1;
  r.guest.whiteFirst = block[2] == 1;
  r.guest.chess960 = block[3] == 1;
  r.guest.timedGame = block[4] == 1;
  r.guest.timing = block[5];
  std::array<uint8_t, 8> ticks;
  std::copy(block.begin() + 7, block.end(), ticks.begin());
  // After this step the bytes are in the reader's order, which the shifts below assume.
  if ((block[6] == 1) != littleEndian) std::reverse(ticks.begin(), ticks.end());
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    const int shift = littleEndian ? 8 * i : 8 * (7 - i);
    bits |= uint64_t{ticks[i]} << shift;
  }
  r.startTicks = static_cast<int64_t>(bits);
  // The cast turns a set top bit into a negative number, so both ends need testing.
  if (r.startTicks < 0 || r.startTicks > kMaxDateTimeTicks) return std::nullopt;
  return r;
}

void BlockAssembler::add(std::span<const uint8_t> bytes) {
  if (complete()) return;
  const size_t take = std::min(bytes.size(), buffer_.size() - count_);
  std::copy_n(bytes.begin(), take, buffer_.begin() + static_cast<std::ptrdiff_t>(count_));
  // The full length is counted, not just what was copied, so the count may pass the buffer size.
  // With 15 wanted, reads of 10 and 8 copy 10 and 5 and leave 18; complete() then makes later
  // calls return before the subtraction could wrap.
  count_ += bytes.size();
}

}  // namespace devicelink
