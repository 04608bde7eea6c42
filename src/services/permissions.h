// Permissions: runtime permission requests through the permissions plug-in. The plug-in answers
// with the message onRequestPermissionsResult(grantResults) to the named screen object;
// grantResults is two characters: '1' first when granted, '1' second when the system still lets
// the game ask again. The desktop grants everything at once.
#pragma once

#include <memory>
#include <string>

#include "services/service_slot.h"

namespace services {

class PermissionsPlugin {
 public:
  virtual ~PermissionsPlugin() = default;
  virtual void requestPermission(const std::string& gameObject, const std::string& permission) = 0;
  // Opens the system's settings page of this application.
  virtual void openSettings() = 0;
};

// The plug-in in use (the desktop one unless a test installed another).
ServiceSlot<PermissionsPlugin>& permissionsPlugin();

std::shared_ptr<PermissionsPlugin> makeDesktopPermissions();

struct Permissions {
  static constexpr const char* kResultOperation = "onRequestPermissionsResult";
  static void RequestUserPermission(const std::string& gameObject, const std::string& permission);
  static void openSettings();
};

}  // namespace services
