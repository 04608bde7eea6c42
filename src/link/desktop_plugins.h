// The plug-ins the bridge uses on the desktop: BlueZ for Bluetooth, the local network in place of
// Wi-Fi Direct, and a Wi-Fi switch that cannot be reached (the system manages the network).
#pragma once

#include "link/radio_plugins.h"

namespace devicelink {

PluginFactories desktopPluginFactories();

}  // namespace devicelink
