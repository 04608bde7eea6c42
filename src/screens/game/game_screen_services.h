// The device services the game screens reach through the core's hooks: the ads controller on the
// screen, the reminder at each start and the analytics calls of a match.
#pragma once

namespace screens::game {

// Installs them into core::gameServices(); the two-device protocol is left to its own subsystem.
void installGameScreenServices();

}  // namespace screens::game
