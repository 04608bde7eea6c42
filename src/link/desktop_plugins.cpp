#include "link/desktop_plugins.h"

#include "link/bluez_plugin.h"
#include "link/local_network_plugin.h"
#include "platform/log.h"

namespace devicelink {
namespace {

// A desktop has no Wi-Fi switch the game may turn; the answer is "cannot be reached", which the
// connection screen counts as on.
class SystemWifiRadio : public WifiRadio {
 public:
  int setWifiEnabled(bool) override { return unreachable(); }
  int isWifiEnabled() override { return unreachable(); }

 private:
  int unreachable() {
    if (!logged_) platform::log::info("Wi-Fi switch: managed by the system, not by the game");
    logged_ = true;
    return -1;
  }
  bool logged_ = false;
};

}  // namespace

PluginFactories desktopPluginFactories() {
  return PluginFactories{
      [] { return std::shared_ptr<BluetoothPlugin>(std::make_shared<BluezPlugin>()); },
      [] { return std::shared_ptr<WifiDirectPlugin>(std::make_shared<LocalNetworkPlugin>()); },
      [] { return std::shared_ptr<WifiRadio>(std::make_shared<SystemWifiRadio>()); },
  };
}

}  // namespace devicelink
