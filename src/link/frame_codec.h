// The frames both link plug-ins put on their stream: one kind byte, a 4-byte big-endian payload
// length, the payload. A length over the limit or an unknown kind is an error, never clamped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devicelink {

enum class FrameKind : uint8_t {
  hello = 1,    // first frame each way: the service both ends must speak
  message = 2,  // one text message
  bytes = 3,    // one written byte block
  ping = 4,     // keeps a quiet link from counting as silent
};

struct Frame {
  FrameKind kind = FrameKind::message;
  std::vector<uint8_t> payload;

  static Frame text(FrameKind kind, std::string_view text);
  std::string payloadText() const { return {payload.begin(), payload.end()}; }
};

inline constexpr size_t kFrameHeaderSize = 5;
// Far above anything the game sends (a 15-byte block, messages of a few dozen letters).
inline constexpr size_t kMaxFramePayload = 64 * 1024;

std::vector<uint8_t> encodeFrame(const Frame& frame);

// Takes the stream in pieces of any size and hands back whole frames. After an error it takes
// nothing more: the link is to be closed.
class FrameDecoder {
 public:
  enum class Error { none, oversized, unknownKind };

  explicit FrameDecoder(size_t maxPayload = kMaxFramePayload) : maxPayload_(maxPayload) {}

  // Appends bytes; returns false once the stream is broken.
  bool feed(std::span<const uint8_t> bytes);
  // The next whole frame, if one is complete.
  std::optional<Frame> next();
  Error error() const { return error_; }
  static const char* describe(Error error);

 private:
  bool checkHeader();

  size_t maxPayload_;
  std::vector<uint8_t> buffer_;
  size_t consumed_ = 0;
  Error error_ = Error::none;
};

}  // namespace devicelink
