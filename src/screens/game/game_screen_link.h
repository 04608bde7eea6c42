// The link's side of the game screen: how uiGame gets its WirelessGame (on its own object, where
// the plug-ins' events arrive), the two-computer set-up that exchanges the match settings, the
// time-out notice, a new match agreed by both, and what a lost link does to the screen.
#pragma once

namespace screens::game {

// Installs the factory and the set-up in the game screen's services. Main thread, once.
void installGameScreenLink();

}  // namespace screens::game
