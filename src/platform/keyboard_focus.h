// Keyboard focus over the controls of the open scene: Tab and Shift+Tab move a focus ring through
// the buttons, toggles and fields that a tap could reach now (so an open dialog, panel or card
// keeps the focus to itself), Enter or Space activates the one under the ring. The ring shows only
// after Tab; a touch hides it. Main thread only; the runtime steps it once a frame.
#pragma once

#include <string>

#include "platform/focus_ring.h"

namespace platform {

class Selectable;

class KeyboardFocus {
 public:
  // Reads Tab, Shift+Tab, Enter and Space. `fieldWasEditing`: an input field took this frame's
  // Enter.
  void step(GameObject& sceneRoot, bool fieldWasEditing);
  // A control holds the focus (its ring is shown); Enter and Space are taken this frame.
  bool onControl() const;
  // Moves the focus away from the controls (another key user, such as a board cursor, takes over).
  void clear();
  std::string targetName() const;

 private:
  void move(GameObject& sceneRoot, int step);
  Ref<GameObject> target_;
  FocusRing ring_;
};

}  // namespace platform
