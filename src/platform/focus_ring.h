// The keyboard's focus ring: one outline drawn over whatever the keys have reached (a square of
// the board, a button), shown only after a key has moved it. Main thread only.
#pragma once

#include "platform/object.h"

namespace platform {

class FocusRing {
 public:
  // Puts the ring over `target` (it follows the target's rectangle), moving it from its last one.
  void showOn(GameObject& target);
  void hide();
  bool shown() const { return static_cast<bool>(ring_); }
  // The object the ring is on, if any.
  GameObject* target() const;

 private:
  Ref<GameObject> ring_;
};

}  // namespace platform
