// The faces of the game screen's controls, in the same ivory and wood as the icons and the
// board: a button face, a panel face for dialogs and cards, and a toggle's box and tick. The
// faces are nine-sliced, so their rounded corners keep their size at any button size.
#pragma once

#include "platform/sprite.h"

namespace screens::art {

inline constexpr int kFacePixels = 96;
// Corner size of the faces in sprite pixels (the nine-slice border).
inline constexpr float kFaceBorder = 30;

// An ivory face with a wood rim: every button.
platform::Sprite buttonFace();
// A dark-wood face with a light rim: dialogs, the end panel and the option cards.
platform::Sprite panelFace();
// A toggle: an empty ivory box, and the tick shown inside it while on.
platform::Sprite toggleBox();
platform::Sprite toggleTick();

platform::ImageData drawButtonFace();
platform::ImageData drawPanelFace();
platform::ImageData drawToggleBox();
platform::ImageData drawToggleTick();

}  // namespace screens::art
