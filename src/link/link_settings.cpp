#include "link/link_settings.h"

#include <cstdlib>

#include "platform/preferences.h"

namespace devicelink {

LinkSettings linkSettingsFromEnvironment() {
  LinkSettings s;
  if (const char* env = std::getenv("QUORVATH_LINK_TARGET"); env && *env) s.target = env;
  else s.target = platform::prefs::getString("linkTarget", s.target);
  const int port = platform::prefs::getInt("linkPort", s.discoveryPort);
  if (port > 0 && port + s.discoveryPortCount <= 65536) s.discoveryPort = static_cast<uint16_t>(port);
  return s;
}

}  // namespace devicelink
