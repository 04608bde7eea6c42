// The two pre-game screens: "playCpu" (against the computer: colour, level, the advanced row and
// the progress text) and "playFriend" (two people on one device: colour only). Both have new
// match, resume, back, and the one-time choice between the 2D and the 3D board.
#pragma once

#include "platform/scene.h"
#include "screens/pregame/playing_settings.h"

namespace screens::pregame {

screens::pregame::PlayingSettingsLayout buildPlayingSettingsLayout(platform::Scene& scene, bool isCpuPlaying);
void buildPlayCpu(platform::Scene& scene);
void buildPlayFriend(platform::Scene& scene);

}  // namespace screens::pregame
