// The screen: size in pixels, density, orientation and the sleep setting. The backend keeps the
// size; a scene's orientation request turns a desktop window. Main thread only.
#pragma once

#include "platform/geometry.h"
#include "platform/scene.h"

namespace platform::screen {

int width();
int height();
Vec2 size();
float dpi();
Orientation orientation();
// Requests an orientation; the backend turns the window at the next frame.
void requestOrientation(Orientation o);
Orientation requestedOrientation();
// true: the screen never sleeps while the game runs.
void setNeverSleep(bool on);
bool neverSleep();

// Backend only.
void setSize(int width, int height);
void setDpi(float dpi);

}  // namespace platform::screen
