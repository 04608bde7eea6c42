// The two-computer screens: the wireless menu "wireless" and the connection screen
// "connection", each laid out and handed to its controller on "Main Camera".
#pragma once

#include "platform/scene.h"

namespace screens::wireless {

void buildWireless(platform::Scene& scene);
void buildConnection(platform::Scene& scene);

}  // namespace screens::wireless
