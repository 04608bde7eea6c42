// SDL events as host input: the left mouse button is finger 0, touch fingers are 1, 2, ...;
// positions in drawable pixels with the origin at the lower-left; key names in lower case.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/input.h"

namespace platform::sdl {

class InputTranslator {
 public:
  // Window size and drawable size, to turn window coordinates into pixels.
  void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // The host event for an SDL event, if it is one.
  std::optional<InputEvent> translate(const SDL_Event& event);
  // A finger still down when the window loses the mouse or focus is cancelled.
  void cancelAll(std::vector<InputEvent>& out);

 private:
  Vec2 fromWindow(int x, int y) const;
  Vec2 fromTouch(float x, float y) const;
  int fingerFor(SDL_FingerID id, bool create);

  int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
  bool mouseDown_ = false;
  Vec2 lastMouse_{0, 0};
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, Vec2> fingerPositions_;
};

// "escape", "return", "backspace", "left", "a", "f1", "space", "enter" (keypad), ...
std::string keyName(SDL_Keycode key);

}  // namespace platform::sdl
