// The SDL window and its OpenGL 3.3 core context. Turns between portrait and landscape on request
// and remembers the size the user gave each orientation.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/sdl/window_sizes.h"

namespace platform::sdl {

class Window {
 public:
  // Opens the window; nullptr (with a log line) when there is no display or no GL 3.3. With a
  // sizes file the window opens at the portrait size remembered there, and the sizes it takes
  // are written back when it closes.
  // It opens in `orientation` (the first scene's), at the size remembered for it or the
  // portrait size turned, as if that scene had turned it.
  static std::unique_ptr<Window> open(const std::string& title, int width, int height, bool vsync,
                                      const std::filesystem::path& sizesFile = {},
                                      Orientation orientation = Orientation::portrait);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }
  WindowSize size() const;          // window coordinates
  WindowSize drawableSize() const;  // pixels
  bool vsync() const { return vsync_; }

  // A scene that opens asks for its orientation. The user's window stands: only a landscape
  // scene in a portrait window turns it, and a portrait scene turns back only a window that a
  // landscape scene turned. The size of the shape left is remembered.
  void sceneWants(Orientation orientation);
  // Asks again, a few times, when the window system has not answered a turn.
  void keepTurning();
  // Records a size the window took (the user's resize or our turn) for its shape.
  void noteResize(int width, int height);
  // The size remembered for an orientation (zero when none yet).
  WindowSize rememberedSize(Orientation o) const;
  // Resizes as the user would by dragging the border.
  void resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }
  void swap() { SDL_GL_SwapWindow(window_); }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  std::filesystem::path sizesFile_;
  WindowSizes remembered_, loaded_;
  void turnTo(Orientation orientation);

  // A turn asked of the window system and not yet seen in the window size.
  bool turning_ = false;
  Orientation turningTo_ = Orientation::portrait;
  int turnFrames_ = 0, turnTries_ = 0;
  // The window is landscape because a landscape scene turned it.
  bool turnedForLandscape_ = false;
};

}  // namespace platform::sdl
