// Where the local-network plug-in looks for its peer and on which ports. The target comes from
// the environment variable QUORVATH_LINK_TARGET, else the preference "linkTarget", else the
// local network's broadcast address. Tests and scripts here set it to 127.0.0.1.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace devicelink {

struct LinkSettings {
  std::string target = "255.255.255.255";  // IPv4 address the announcements go to
  // Announcements go to every port of this range; each game process listens on the first free
  // one, so that two processes on one computer find each other.
  uint16_t discoveryPort = 47810;  // QUORVATH_LINK_PORT, else the preference "linkPort"
  int discoveryPortCount = 8;
  std::chrono::milliseconds announceEvery{1000};
  int maxAnnouncements = 900;  // a quarter of an hour at one a second
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds pingEvery{1000};
  std::chrono::milliseconds silenceLimit{5000};  // a peer quiet for this long has gone
  std::chrono::milliseconds helloLimit{5000};    // a connection without a hello by then is dropped
  std::chrono::milliseconds forgetAfter{3000};   // a found service not announced for this long is gone
};

// Main thread (reads the preferences).
LinkSettings linkSettingsFromEnvironment();

}  // namespace devicelink
