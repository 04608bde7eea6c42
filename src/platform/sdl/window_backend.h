// The window backend: shows the host runtime's scenes in an SDL2 window with OpenGL 3.3.
// Implements: beginFrame (events, touches, keys, text, resize, orientation turns, focus, quit),
// frameSeconds (measured), render (3D pass, then canvases; drawn only when something on screen
// changed, and then only where it changed, over the 3D view kept apart, copying to the window
// only those parts where its back buffer keeps the last frame), endFrame (60 frames a
// second: vsync, else a sleep; resting, no frame until something is due or comes in),
// screenshot (PNG), soundPool (SDL_mixer, or none without an audio device), idleWhileWaiting,
// and a text measurer for the layout.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/scene.h"
#include "platform/sprite.h"

namespace platform {
class OffscreenRenderer;
}

namespace platform::sdl {

struct WindowOptions {
  std::string title = "Quorvath";
  // The portrait size in window coordinates; a landscape scene swaps it.
  int width = 540;
  int height = 960;
  bool vsync = true;
  // The shape it opens in: the first scene's, so that no frame shows in the other one.
  Orientation orientation = Orientation::portrait;
  // Open the audio device (tests that only draw leave it closed).
  bool audio = true;
  // Open at the size the user left the window at, and remember it (window.json in the config
  // folder). The game asks for it; tests and benchmarks leave the user's file alone.
  bool rememberSize = false;
  // While nothing changes the window draws no frame and sleeps until input, a posted message, or
  // the next task or delayed call falls due (a clock tick); a task that looks at something every
  // frame gets a third of the frames. The game asks for it; tests, benchmarks and scripts keep the
  // steady rate their frame counts assume.
  bool restWhenIdle = false;
};

struct RenderStats {
  long long framesDrawn = 0;    // frames that changed something on screen
  long long framesSkipped = 0;  // frames with nothing new to show
  long long framesPartial = 0;  // of those drawn, frames drawn only where they changed
  long long framesCopiedInParts = 0;  // of those, frames copied to the window only where they changed
  long long lastPixelsDrawn = 0;  // pixels the last frame drawn covered (the whole screen or its damage)
  unsigned long long textRenders = 0;   // label texts laid out again (text, size or box changed)
  unsigned long long glyphRenders = 0;  // glyph pictures rendered (once per glyph, size and weight)
  unsigned long long spritesMade = 0;
  size_t quads = 0, batches = 0;
};

class WindowBackend : public Backend {
 public:
  ~WindowBackend() override = default;
  // The 3D pass as a picture maker, for sprites made from models.
  virtual OffscreenRenderer& offscreenRenderer() = 0;
  virtual RenderStats stats() const = 0;
  // The last frame drawn again and read back: rows from the top, opaque.
  virtual ImageData capture() = 0;
  // Draws the next frame even if nothing changed (benchmarks, after the window was uncovered).
  virtual void forceRedraw() = 0;
  // Resizes the window as the user would by dragging its border (tests); seen a frame or two later.
  virtual void resizeWindow(int width, int height) = 0;
};

// The window backend, or nullptr (with a log line) when no display or GL 3.3 context is available.
std::unique_ptr<WindowBackend> createWindowBackend(const WindowOptions& options = {});

}  // namespace platform::sdl
