/*
 * Gives access to one process-wide permission object, created on first use. Callers go through
 * locationPermission(), which fills an empty holder with the desktop implementation, while
 * installing another object swaps the holder's content.
 */
#include "link/location_permission.h"

#include "platform/log.h"
#include "platform/message_bus.h"

namespace devicelink {
namespace {

class DesktopLocationPermission : public LocationPermission {
 public:
  bool isGranted() override { return true; }
  void request(const std::string& gameObject) override {
    // Both characters are '1': granted, and asking again is still possible.
    platform::messages::post(gameObject, "onRequestPermissionsResult", "11");
  }
  void openSettings() override { platform::log::info("No settings page to open: the desktop grants the permission"); }
};

std::shared_ptr<LocationPermission>& current() {
  static std::shared_ptr<LocationPermission> permission;
  return permission;
}

}  // namespace

LocationPermission& locationPermission() {
  // An empty holder is refilled here, so installing nullptr takes effect at the next call.
  if (!current()) current() = std::make_shared<DesktopLocationPermission>();
  return *current();
}

void installLocationPermission(std::shared_ptr<LocationPermission> permission) { current() = std::move(permission); }

}  // namespace devicelink
