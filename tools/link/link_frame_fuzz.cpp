// Fuzzes the frame decoder: the stream is cut into pieces whose sizes come from the input, and
// whatever frames come out must re-encode to exactly the bytes they were read from.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/frame_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace devicelink;
  if (size == 0) return 0;
  // A small limit as well, so that oversized frames are reached often.
  const size_t limit = data[0] % 2 ? kMaxFramePayload : 16;
  const size_t piece = 1 + data[0] / 2 % 64;
  FrameDecoder decoder(limit);
  std::vector<uint8_t> reencoded;
  size_t fed = 0;
  for (size_t i = 1; i < size; i += piece) {
    const size_t n = std::min(piece, size - i);
    const bool accepted = decoder.feed({data + i, n});
    fed += n;
    while (auto frame = decoder.next()) {
      if (frame->payload.size() > limit) __builtin_trap();
      auto bytes = encodeFrame(*frame);
      reencoded.insert(reencoded.end(), bytes.begin(), bytes.end());
    }
    if (!accepted) break;
  }
  if (reencoded.size() > fed) __builtin_trap();
  for (size_t i = 0; i < reencoded.size(); ++i)
    if (reencoded[i] != data[1 + i]) __builtin_trap();
  return 0;
}
