// Registers the builder of every scene of the game with the runtime.
#pragma once

namespace scenes {

void registerAll();

}  // namespace scenes
