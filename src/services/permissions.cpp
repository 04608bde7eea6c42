// Permissions over the plug-in in use; the desktop plug-in grants every request through the bus.
#include "services/permissions.h"

#include "platform/log.h"
#include "platform/message_bus.h"

namespace services {
namespace {

class DesktopPermissions : public PermissionsPlugin {
 public:
  void requestPermission(const std::string& gameObject, const std::string& permission) override {
    platform::log::info("Permission " + permission + " granted: the desktop asks nothing");
    // Both characters are '1': granted, and may ask again. The message does not name the
    // permission, so the receiver must know what it asked for.
    platform::messages::post(gameObject, Permissions::kResultOperation, "11");
  }
  void openSettings() override {
    platform::log::info("No settings page to open: the desktop grants every permission");
  }
};

}  // namespace

std::shared_ptr<PermissionsPlugin> makeDesktopPermissions() { return std::make_shared<DesktopPermissions>(); }

ServiceSlot<PermissionsPlugin>& permissionsPlugin() {
  // Created on the first call, so it does not depend on the order in which other statics are
  // initialised.
  static ServiceSlot<PermissionsPlugin> slot(makeDesktopPermissions);
  return slot;
}

// Returns no result: the answer arrives as a kResultOperation message to the object named
// `gameObject`, which has to handle it.
void Permissions::RequestUserPermission(const std::string& gameObject, const std::string& permission) {
  permissionsPlugin().get().requestPermission(gameObject, permission);
}

void Permissions::openSettings() { permissionsPlugin().get().openSettings(); }

}  // namespace services
