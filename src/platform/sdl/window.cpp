// The SDL window, its GL context and orientation turns.
#include "platform/sdl/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "platform/log.h"

namespace platform::sdl {
namespace {

// Equal sides count as portrait, so a 600 x 600 window never passes for landscape.
Orientation shapeOf(int w, int h) { return w > h ? Orientation::landscape : Orientation::portrait; }

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, bool vsync,
                                     const std::filesystem::path& sizesFile, Orientation orientation) {
  // Touches come as touches and the mouse as the mouse: no synthetic copies of either.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // On X11, SDL otherwise asks the compositor to step aside for its windows. The hint is read when
  // the window is created, so it is set before that.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The screensaver runs as the desktop has it; only a screen that must stay awake turns it off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::error(std::string("No display for the window: ") + SDL_GetError());
    return nullptr;
  }
  // SDL chooses the window's pixel format from these attributes, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  std::unique_ptr<Window> w(new Window());
  if (!sizesFile.empty()) {
    w->sizesFile_ = sizesFile;
    // The second copy stays as loaded, so that the destructor writes the file only when a size
    // differs.
    w->remembered_ = w->loaded_ = loadWindowSizes(sizesFile);
    if (WindowSize s = w->rememberedSize(Orientation::portrait); s.width > 0) width = s.width, height = s.height;
  }
  // The portrait size found above is the fallback here: with no landscape size remembered, 480 x
  // 800 opens as 800 x 480. Setting the flag lets a later portrait scene turn the window back.
  if (orientation == Orientation::landscape) {
    const WindowSize s = w->rememberedSize(Orientation::landscape);
    if (s.width > 0 && shapeOf(s.width, s.height) == Orientation::landscape) width = s.width, height = s.height;
    else if (height > width) std::swap(width, height);
    w->turnedForLandscape_ = true;
  }
  // Keep the window inside the display.
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // One factor for both sides keeps the proportions, and the cap of 1 never enlarges. A 600 x
    // 1000 window on a usable area of 1920 x 800 gets 0.8 and opens at 480 x 800.
    const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                static_cast<float>(usable.h) / static_cast<float>(height)});
    width = static_cast<int>(static_cast<float>(width) * fit);
    height = static_cast<int>(static_cast<float>(height) * fit);
  }
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    log::error(std::string("The window does not open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    log::error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // True only when vsync was asked for and the driver accepted the interval.
  w->vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  SDL_SetWindowMinimumSize(w->window_, 160, 160);
  SDL_StartTextInput();
  w->noteResize(width, height);
  log::info(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// The context goes before its window, and both before the video subsystem. Either may be null when
// opening stopped halfway.
Window::~Window() {
  if (!sizesFile_.empty() && remembered_ != loaded_) saveWindowSizes(sizesFile_, remembered_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

WindowSize Window::size() const {
  WindowSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

WindowSize Window::drawableSize() const {
  WindowSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

// Any real size ends a pending turn, even one of the wrong shape, so keepTurning does not fight a
// size the window system or the user chose.
void Window::noteResize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  remembered_[shapeOf(width, height)] = {width, height};
  turning_ = false;
}

WindowSize Window::rememberedSize(Orientation o) const {
  auto it = remembered_.find(o);
  return it == remembered_.end() ? WindowSize{} : it->second;
}

// The count of tries restarts here and not in turnTo, which keepTurning also calls for its
// repeats.
void Window::sceneWants(Orientation wanted) {
  const WindowSize now = size();
  const Orientation shape = shapeOf(now.width, now.height);
  if (shape == wanted) return;
  if (wanted == Orientation::landscape) {
    turnedForLandscape_ = true;
  } else {
    // The window is landscape by the user's choice, so it stays.
    if (!turnedForLandscape_) return;
    turnedForLandscape_ = false;
  }
  turnTries_ = 0;
  turnTo(wanted);
}

// Meant to be called once per frame. A turn gets 30 calls to show in the window size before it is
// asked again, with three requests in all: the one from sceneWants and two repeats.
void Window::keepTurning() {
  if (!turning_) return;
  const WindowSize now = size();
  if (shapeOf(now.width, now.height) == turningTo_ || ++turnFrames_ < 30) return;
  turning_ = false;
  if (++turnTries_ < 3) turnTo(turningTo_);
}

// Takes the remembered size, or else the present sides swapped. A 600 x 600 window swaps to
// itself, still portrait, and so becomes 900 x 600 for landscape.
void Window::turnTo(Orientation wanted) {
  const WindowSize now = size();
  WindowSize target = rememberedSize(wanted);
  if (target.width <= 0) target = {now.height, now.width};
  if (shapeOf(target.width, target.height) != wanted) {
    // A square window has no landscape twin: widen it.
    target = wanted == Orientation::landscape ? WindowSize{target.height + target.height / 2, target.height}
                                              : WindowSize{target.width, target.width + target.width / 2};
  }
  SDL_Rect usable;
  // Measures the display the window is on now, which may not be the first one.
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(target.width),
                                static_cast<float>(usable.h) / static_cast<float>(target.height)});
    target.width = static_cast<int>(static_cast<float>(target.width) * fit);
    target.height = static_cast<int>(static_cast<float>(target.height) * fit);
  }
  SDL_SetWindowSize(window_, target.width, target.height);
  // The resize is only a request that the window system may answer late or not at all, so the turn
  // stays pending until noteResize hears of a size.
  turning_ = true;
  turningTo_ = wanted;
  turnFrames_ = 0;
}

}  // namespace platform::sdl
