// A piece image that follows its touch (the mouse is touch 0) while it is dragged, drawn over the
// other pieces, and goes back to where it stood when the drop is not taken. The game's moves and
// the position editor both drag pieces with it.
#pragma once

#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"

namespace core {

// How a dragged piece follows the pointer: the 2D screen moves images in their parent's
// rectangle, the 3D screen models over the board's plane.
class PieceCarrier {
 public:
  virtual ~PieceCarrier() = default;
  // The point under a screen point (pixels, origin lower-left) in the piece's parent space, on
  // the surface the piece moves over; none when the pointer misses it.
  virtual std::optional<platform::Vec3> pointerAt(const platform::GameObject& piece, platform::Vec2 pixels) const = 0;
  virtual platform::Vec3 positionOf(const platform::GameObject& piece) const = 0;
  virtual void place(platform::GameObject& piece, platform::Vec3 at) const = 0;
  // The piece is picked up (true) or let go (false), for a carrier that shows it raised.
  virtual void hold(platform::GameObject& /*piece*/, bool /*held*/) const {}
};

// Images in a rectangle: anchored positions in the parent's units (the default).
class ImageCarrier : public PieceCarrier {
 public:
  std::optional<platform::Vec3> pointerAt(const platform::GameObject& piece, platform::Vec2 pixels) const override;
  platform::Vec3 positionOf(const platform::GameObject& piece) const override;
  void place(platform::GameObject& piece, platform::Vec3 at) const override;
};

class PieceDrag {
 public:
  PieceDrag();
  // The way pieces follow the pointer on this screen.
  void setCarrier(std::shared_ptr<const PieceCarrier> carrier) { carrier_ = std::move(carrier); }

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
  void restoreOrder();

  std::shared_ptr<const PieceCarrier> carrier_;
  bool active_ = false;
  platform::Ref<platform::GameObject> piece_;
  int fingerId_ = 0;
  int siblingIndex_ = 0;
  platform::Vec3 startPosition_{0, 0, 0};  // the piece's position before the drag
  platform::Vec3 grab_{0, 0, 0};           // the touch where it began, in the parent's space
};

}  // namespace core
