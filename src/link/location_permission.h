// The location permission the connection screen needs before it may search: the host's query
// and the permissions plug-in's request, whose answer arrives as onRequestPermissionsResult on
// the named object. The desktop grants it without asking; tests install a scripted one.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace devicelink {

inline constexpr const char* kLocationPermission = "android.permission.ACCESS_COARSE_LOCATION";

class LocationPermission {
 public:
  virtual ~LocationPermission() = default;
  virtual bool isGranted() = 0;
  // Answers through the message bus: onRequestPermissionsResult with two characters, '1' first
  // when granted, '1' second when the system still lets the game ask again.
  virtual void request(const std::string& gameObject) = 0;
  // The system's settings page of the application.
  virtual void openSettings() = 0;
};

// The one in use: the desktop's unless one was installed (nullptr goes back to the desktop's).
LocationPermission& locationPermission();
void installLocationPermission(std::shared_ptr<LocationPermission> permission);

}  // namespace devicelink
