// Registers the builder of every scene of the game with the runtime, and the device services the
// game screens reach.
#pragma once

#include <string>

namespace platform {
class Backend;
}

namespace scenes {

void registerAll();

// Makes the pictures that are slow to make (the relief pieces come from the 3D pass) once at
// start-up, so that no screen stalls on its first frame.
void preparePictures(platform::Backend& backend);

// Starts making the slowest pictures of a scene's first frame on other threads, to be called
// before the window opens.
void makeFirstPicturesAhead(const std::string& scene);

// Starts the engine before the window opens when the first scene is a game screen, which would
// otherwise wait for it.
void startEngineAhead(const std::string& scene);

}  // namespace scenes
