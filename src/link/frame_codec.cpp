/*
 * Turns frames into header-prefixed byte runs and cuts them back out of a stream that arrives in
 * arbitrary pieces. feed appends to one buffer, next copies whole frames out and moves a consumed
 * offset past them, and both judge the header at that offset. The first error sticks, so a caller
 * drains next after each feed and then looks at error.
 */
#include "link/frame_codec.h"

namespace devicelink {
namespace {

bool knownKind(uint8_t kind) { return kind >= 1 && kind <= 4; }

uint32_t readLength(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

Frame Frame::text(FrameKind kind, std::string_view text) {
  return Frame{kind, std::vector<uint8_t>(text.begin(), text.end())};
}

// Three payload bytes under kind 2 give 02 00 00 00 03 and then the payload. The size is not
// checked here; LinkChannel::send refuses payloads over kMaxFramePayload.
std::vector<uint8_t> encodeFrame(const Frame& frame) {
  const auto n = static_cast<uint32_t>(frame.payload.size());
  std::vector<uint8_t> out;
  out.reserve(kFrameHeaderSize + n);
  out.push_back(static_cast<uint8_t>(frame.kind));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(n >> shift));
  out.insert(out.end(), frame.payload.begin(), frame.payload.end());
  return out;
}

bool FrameDecoder::feed(std::span<const uint8_t> bytes) {
  if (error_ != Error::none) return false;
  // Drop what earlier frames used before the buffer grows again.
  if (consumed_ > 0 && consumed_ == buffer_.size()) {
    buffer_.clear();
    consumed_ = 0;
  } else if (consumed_ > 4096) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_));
    consumed_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return checkHeader();
}

// Rejects a bad header as soon as it is complete, before its payload is waited for.
bool FrameDecoder::checkHeader() {
  // Fewer than five unread bytes prove nothing yet, so a partial header counts as good.
  if (buffer_.size() - consumed_ < kFrameHeaderSize) return true;
  const uint8_t* head = buffer_.data() + consumed_;
  if (!knownKind(head[0])) error_ = Error::unknownKind;
  else if (readLength(head + 1) > maxPayload_) error_ = Error::oversized;
  return error_ == Error::none;
}

std::optional<Frame> FrameDecoder::next() {
  if (error_ != Error::none || buffer_.size() - consumed_ < kFrameHeaderSize) return std::nullopt;
  if (!checkHeader()) return std::nullopt;
  const uint8_t* head = buffer_.data() + consumed_;
  const size_t length = readLength(head + 1);
  if (buffer_.size() - consumed_ < kFrameHeaderSize + length) return std::nullopt;
  Frame frame;
  frame.kind = static_cast<FrameKind>(head[0]);
  frame.payload.assign(head + kFrameHeaderSize, head + kFrameHeaderSize + length);
  consumed_ += kFrameHeaderSize + length;
  // Looks at the following header now; if it is bad, this frame is still returned and error_ stops
  // the next call.
  checkHeader();
  return frame;
}

const char* FrameDecoder::describe(Error error) {
  switch (error) {
    case Error::none: return "no error";
    case Error::oversized: return "frame over the size limit";
    case Error::unknownKind: return "frame of an unknown kind";
  }
  return "unknown error";
}

}  // namespace devicelink
