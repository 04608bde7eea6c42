// Scene "scena": the 2D game screen and its controller.
#pragma once

#include "platform/scene.h"

namespace core {
class uiGame;
}

namespace screens::game {

struct ScenaLayout;

// What the 3D screen shares with this one: every object of the layout handed to the controller,
// and each button bound to its handler.
void handScenaObjects(core::uiGame& g, const ScenaLayout& l);
void bindScenaHandlers(core::uiGame& g, const ScenaLayout& l);

void buildScena(platform::Scene& scene);

}  // namespace screens::game
