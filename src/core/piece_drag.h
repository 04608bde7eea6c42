// A piece image that follows its touch (the mouse is touch 0) while it is dragged, drawn over the
// other pieces, and goes back to where it stood when the drop is not taken. The game's moves and
// the position editor both drag pieces with it.
#pragma once

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"

namespace core {

class PieceDrag {
 public:
  // What the drag's touch did this frame.
  struct Step {
    bool released = false;   // lifted (or lost): the drag is over, the caller decides where it lands
    bool cancelled = false;  // lost rather than lifted: the piece only goes back
    platform::Vec2 position{0, 0};  // the touch in screen pixels
  };

  // Starts dragging `piece` with the touch `touch`.
  void begin(platform::GameObject& piece, const platform::Touch& touch);
  bool active() const { return active_; }
  // Moves the piece with its touch.
  Step follow();
  // The piece back on the place and in the drawing order it had; the drag is over.
  void snapBack();
  // The drag is over and the piece stays where the pointer left it (the caller moves it on).
  void drop();
  platform::GameObject* piece() const { return piece_.get(); }

 private:
  // A point in screen pixels in the local space of the piece's parent.
  static platform::Vec2 inParent(const platform::GameObject& piece, platform::Vec2 pixels);
  void restoreOrder();

  bool active_ = false;
  platform::Ref<platform::GameObject> piece_;
  int fingerId_ = 0;
  int siblingIndex_ = 0;
  platform::Vec2 startPosition_{0, 0};  // the piece's anchored position before the drag
  platform::Vec2 grab_{0, 0};           // the touch where it began, in the parent's space
};

}  // namespace core
