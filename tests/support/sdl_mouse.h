// The mouse and keys as SDL reports them, pushed into SDL's own queue so that a window test goes
// through the backend's event translation: presses, moves, releases and key strokes at the
// window points of named objects (cells of the 3D board included, through its camera).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/world_canvas.h"

namespace testing_support {

// The centre of an object in window coordinates (y down).
inline SDL_Point windowPointOf(platform::Runtime& runtime, const std::string& name) {
  runtime.ensureLayout();
  platform::GameObject* o = runtime.find(name);
  EXPECT_NE(o, nullptr) << name;
  if (!o) return {0, 0};
  const auto px = platform::screenCentreOf(*o);
  EXPECT_TRUE(px.has_value()) << name;
  if (!px) return {0, 0};
  return {static_cast<int>(px->x), platform::screen::height() - 1 - static_cast<int>(px->y)};
}

inline void pushMouse(Uint32 type, SDL_Point p, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = p.x;
    e.motion.y = p.y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = button;
    e.button.x = p.x;
    e.button.y = p.y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

inline void pushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

// Press at `a`, move to `b` in four steps (a frame each), release at `b`; `frame` runs one frame.
inline void mouseDrag(SDL_Point a, SDL_Point b, const std::function<void()>& frame,
                      const std::function<void()>& midway = {}) {
  pushMouse(SDL_MOUSEBUTTONDOWN, a);
  frame();
  frame();
  for (int i = 1; i <= 4; ++i) {
    pushMouse(SDL_MOUSEMOTION, {a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4});
    frame();
  }
  if (midway) midway();
  pushMouse(SDL_MOUSEBUTTONUP, b);
  frame();
}

// A click: down in one frame, up in the next.
inline void mouseClick(SDL_Point p, const std::function<void()>& frame) {
  pushMouse(SDL_MOUSEBUTTONDOWN, p);
  frame();
  pushMouse(SDL_MOUSEBUTTONUP, p);
  frame();
}

}  // namespace testing_support
