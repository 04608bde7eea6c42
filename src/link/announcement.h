// The datagram in which the local-network plug-in announces its service: a magic line, the
// sender's instance (so that a process ignores its own), the TCP port it takes the link on, the
// service name, and the record's entries in their encoded form ({ key "?" value "_" }).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devicelink {

inline constexpr std::string_view kAnnouncementMagic = "QVLINK1";
inline constexpr size_t kMaxAnnouncementSize = 1400;

struct Announcement {
  uint64_t instance = 0;
  uint16_t port = 0;
  std::string service;
  std::string entries;
  bool operator==(const Announcement&) const = default;
};

std::string announcementText(const Announcement& announcement);
// Nothing for a datagram that is not one of ours, names no port or service, or whose record
// entries do not decode.
std::optional<Announcement> parseAnnouncement(std::string_view text);

}  // namespace devicelink
