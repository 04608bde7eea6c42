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
// Requests an orientation (a scene opening); the backend turns a desktop window at the next frame
// only where the window's shape must change for it, once per request.
void requestOrientation(Orientation o);
Orientation requestedOrientation();
// Counts the requests, so that the backend sees each one once.
int orientationRequests();
// true: the screen never sleeps while the game runs.
void setNeverSleep(bool on);
bool neverSleep();

// Backend only.
void setSize(int width, int height);
void setDpi(float dpi);

}  // namespace platform::screen
