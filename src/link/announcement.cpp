/*
 * Writes an Announcement as datagram text and reads one back, yielding either a fully checked
 * value or nothing.
 */
#include "link/announcement.h"

#include <charconv>
#include <vector>

#include "link/service_record.h"

namespace devicelink {
namespace {

// from_chars stops at the first character it cannot use, so the end check refuses "80x"; for a
// 16-bit port, "65536" fails as out of range.
template <class T>
std::optional<T> wholeNumber(std::string_view text, int base) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string announcementText(const Announcement& a) {
  // 64 bits need at most 16 hex digits; to_chars adds no terminator, hence the string built from a
  // range.
  char instance[17];
  auto [end, ec] = std::to_chars(instance, instance + sizeof instance, a.instance, 16);
  (void)ec;
  return std::string(kAnnouncementMagic) + "\n" + std::string(instance, end) + "\n" + std::to_string(a.port) + "\n" +
         a.service + "\n" + a.entries;
}

std::optional<Announcement> parseAnnouncement(std::string_view text) {
  std::string_view lines[4];
  for (auto& line : lines) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  if (lines[0] != kAnnouncementMagic || lines[3].empty()) return std::nullopt;
  auto instance = wholeNumber<uint64_t>(lines[1], 16);
  auto port = wholeNumber<uint16_t>(lines[2], 10);
  if (!instance || !port || *port == 0) return std::nullopt;
  Announcement a{*instance, *port, std::string(lines[3]), std::string(text)};
  // Decoding only validates here; the entries stay encoded in the result.
  if (!decodeServiceRecord("_" + a.entries)) return std::nullopt;
  return a;
}

}  // namespace devicelink
