/*
 * Fills the link settings from environment variables first, then stored preferences, then the
 * built-in defaults; a variable set to an empty string counts as unset.
 */
#include "link/link_settings.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/preferences.h"

namespace devicelink {

LinkSettings linkSettingsFromEnvironment() {
  LinkSettings s;
  if (const char* env = std::getenv("QUORVATH_LINK_TARGET"); env && *env) s.target = env;
  else s.target = platform::prefs::getString("linkTarget", s.target);
  const int preferred = platform::prefs::getInt("linkPort", s.discoveryPort);
  int port = preferred;
  if (const char* env = std::getenv("QUORVATH_LINK_PORT"); env && *env) {
    const std::string_view text(env);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (ec != std::errc{} || end != text.data() + text.size()) {
      platform::log::warning("QUORVATH_LINK_PORT is not a port number: " + std::string(text));
      // Text such as 47x has already stored 47 in port, so the earlier value is put back.
      port = preferred;
    }
  }
  // The whole range must fit: with 8 ports, 65528 is the highest start. Otherwise the built-in
  // port stays, not the preference.
  if (port > 0 && port + s.discoveryPortCount <= 65536) s.discoveryPort = static_cast<uint16_t>(port);
  return s;
}

}  // namespace devicelink
