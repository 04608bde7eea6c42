// SDL event translation into host input events.
#include "platform/sdl/input_translation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform::sdl {

// Turns each SDL event into at most one host event and remembers which pointers are down.
// translate picks the kind of event, takes positions to drawable pixels with fromWindow or
// fromTouch and numbers fingers through fingerFor; cancelAll ends whatever is still down. fingers_
// and fingerPositions_ gain and lose their entries together. Positions depend on the sizes last
// given to setSizes, so those must be kept up to date.
std::string keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_ENTER: return "enter";
    case SDLK_SPACE: return "space";
    default: break;
  }
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// A size of 0 is kept as 1, since fromWindow divides by the window size.
void InputTranslator::setSizes(int ww, int wh, int dw, int dh) {
  windowWidth_ = std::max(ww, 1);
  windowHeight_ = std::max(wh, 1);
  drawableWidth_ = std::max(dw, 1);
  drawableHeight_ = std::max(dh, 1);
}

// The half unit is scaled too: with a window of 800x600 on a drawable of 1600x1200, (0, 0) gives
// (1, 1199).
Vec2 InputTranslator::fromWindow(int x, int y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  // Pixel centres, y up.
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(drawableHeight_) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from its top-left, so the window size is not
// needed: y = 0.25 on a height of 1200 gives 900.
Vec2 InputTranslator::fromTouch(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

// A new finger gets the lowest number from 1 up that no other holds: with 1 and 2 down and 1
// lifted, the next is 1 again. An unknown id gives -1 unless `create` is set.
int InputTranslator::fingerFor(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int next = 1;
  for (;; ++next) {
    bool used = false;
    for (auto& [k, v] : fingers_) used = used || v == next;
    if (!used) break;
  }
  fingers_[id] = next;
  return next;
}

std::optional<InputEvent> InputTranslator::translate(const SDL_Event& e) {
  using Kind = InputEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // The right button is a key of its own: it never touches.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT)
        return InputEvent{Kind::keyDown, 0, fromWindow(e.button.x, e.button.y), "mouse right"};
      // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; let through, a touch
      // would be reported twice, as its own finger and as finger 0.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) return std::nullopt;
      mouseDown_ = true;
      lastMouse_ = fromWindow(e.button.x, e.button.y);
      return InputEvent{Kind::fingerDown, 0, lastMouse_, {}};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
      lastMouse_ = fromWindow(e.motion.x, e.motion.y);
      return InputEvent{Kind::fingerMove, 0, lastMouse_, {}};
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT)
        return InputEvent{Kind::keyUp, 0, fromWindow(e.button.x, e.button.y), "mouse right"};
      // A release with no press on record, as after cancelAll, gives nothing, so a fingerUp is not
      // sent for a finger already cancelled.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return std::nullopt;
      mouseDown_ = false;
      lastMouse_ = fromWindow(e.button.x, e.button.y);
      return InputEvent{Kind::fingerUp, 0, lastMouse_, {}};
    case SDL_FINGERDOWN: {
      const int id = fingerFor(e.tfinger.fingerId, true);
      const Vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
      fingerPositions_[id] = p;
      return InputEvent{Kind::fingerDown, id, p, {}};
    }
    case SDL_FINGERMOTION: {
      const int id = fingerFor(e.tfinger.fingerId, false);
      // After cancelAll a finger still on the glass is unknown here and stays silent until it is
      // pressed again.
      if (id < 0) return std::nullopt;
      const Vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
      fingerPositions_[id] = p;
      return InputEvent{Kind::fingerMove, id, p, {}};
    }
    case SDL_FINGERUP: {
      const int id = fingerFor(e.tfinger.fingerId, false);
      if (id < 0) return std::nullopt;
      // Frees the number for the next finger; the event below still carries it.
      fingers_.erase(e.tfinger.fingerId);
      fingerPositions_.erase(id);
      return InputEvent{Kind::fingerUp, id, fromTouch(e.tfinger.x, e.tfinger.y), {}};
    }
    case SDL_KEYDOWN:
      // SDL sends key-down again and again while a key is held; only the first counts as a press.
      if (e.key.repeat) return std::nullopt;
      return InputEvent{Kind::keyDown, 0, {}, keyName(e.key.keysym.sym)};
    case SDL_KEYUP:
      return InputEvent{Kind::keyUp, 0, {}, keyName(e.key.keysym.sym)};
    case SDL_TEXTINPUT:
      return InputEvent{Kind::text, 0, {}, e.text.text};
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // Notches as the user turned them, whatever the system's natural-scrolling setting.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return InputEvent{Kind::wheel, 0, fromWindow(e.wheel.mouseX, e.wheel.mouseY), {},
                        Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip};
    }
    default:
      return std::nullopt;
  }
}

void InputTranslator::cancelAll(std::vector<InputEvent>& out) {
  if (mouseDown_) out.push_back({InputEvent::Kind::fingerCancel, 0, lastMouse_, {}});
  mouseDown_ = false;
  // SDL gives no position with a cancel, so the last one seen is sent. A second call finds nothing
  // down and adds nothing.
  for (auto& [id, p] : fingerPositions_) out.push_back({InputEvent::Kind::fingerCancel, id, p, {}});
  fingers_.clear();
  fingerPositions_.clear();
}

}  // namespace platform::sdl
