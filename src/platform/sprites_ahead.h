// Pictures made on other threads before they are first drawn. Start-up asks for the first
// screen's slow pictures before it opens the window, which takes the main thread a tenth of a
// second; the window's sprite cache then takes them instead of running their recipes.
#pragma once

#include <optional>

#include "platform/sprite.h"

namespace platform {

// Starts running the sprite's recipe on a thread of its own, with no renderer (nullptr). Only
// for recipes that need none and share nothing with the main thread. Non blocking; a sprite
// asked for twice is made once.
void makeAhead(const Sprite& sprite);

// The pixels made ahead for the sprite, waiting for them if they are still being made, and
// forgotten from then on; nullopt when they were not asked for.
std::optional<ImageData> takeMadeAhead(const Sprite& sprite);

}  // namespace platform
