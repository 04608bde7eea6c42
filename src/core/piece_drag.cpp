/*
 * Moves a piece image along with the touch that picked it up. begin() stores the piece's position,
 * drawing order and grab point, follow() keeps the piece under that finger, and snapBack() or
 * drop() ends the drag. While the piece exists, follow() only reports a release and the drag stays
 * active, so the caller must still end it with one of those two.
 */
#include "core/piece_drag.h"

#include "platform/canvas.h"
#include "platform/screen.h"

namespace core {

using platform::GameObject;
using platform::TouchPhase;
using platform::Vec2;

std::optional<platform::Vec3> ImageCarrier::pointerAt(const GameObject& piece, Vec2 pixels) const {
  const GameObject* parent = piece.parent();
  const Vec2 units = pixels / platform::Canvas::scaleFactor(platform::screen::size());
  if (!parent) return platform::Vec3(units, 0);
  // The board container turns for black's view: the inverse honours it.
  return platform::Vec3(Vec2(glm::inverse(parent->rect().localToCanvas()) * glm::vec3(units, 1)), 0);
}

platform::Vec3 ImageCarrier::positionOf(const GameObject& piece) const {
  return platform::Vec3(piece.rect().anchoredPosition(), 0);
}

void ImageCarrier::place(GameObject& piece, platform::Vec3 at) const { piece.rect().setAnchoredPosition(Vec2(at)); }

PieceDrag::PieceDrag() : carrier_(std::make_shared<ImageCarrier>()) {}

void PieceDrag::begin(GameObject& piece, const platform::Touch& touch) {
  // A drag still running is undone first, because the lines below overwrite the only record of
  // where its piece stood.
  if (active_) snapBack();
  active_ = true;
  piece_ = piece.ref();
  fingerId_ = touch.fingerId;
  // Read before setAsLastSibling() changes it.
  siblingIndex_ = piece.siblingIndex();
  startPosition_ = carrier_->positionOf(piece);
  // When the pointer misses the surface the grab point is the piece's own position, so the piece
  // then centres on the pointer.
  grab_ = carrier_->pointerAt(piece, touch.position).value_or(startPosition_);
  piece.setAsLastSibling();
  carrier_->hold(piece, true);
}

PieceDrag::Step PieceDrag::follow() {
  Step step;
  GameObject* piece = piece_.get();
  if (!active_ || !piece) {
    active_ = false;
    step.released = step.cancelled = true;
    return step;
  }
  const platform::Touch* touch = nullptr;
  for (const auto& t : platform::input::touches())
    if (t.fingerId == fingerId_) touch = &t;
  if (!touch) {
    step.released = step.cancelled = true;
    return step;
  }
  step.position = touch->position;
  step.released = touch->phase == TouchPhase::ended || touch->phase == TouchPhase::canceled;
  step.cancelled = touch->phase == TouchPhase::canceled;
  // A piece at (100, 50) grabbed at (110, 55) goes to (120, 50) when the pointer reaches (130,
  // 55).
  if (!step.cancelled)
    if (auto at = carrier_->pointerAt(*piece, touch->position)) carrier_->place(*piece, startPosition_ + *at - grab_);
  return step;
}

void PieceDrag::restoreOrder() {
  if (GameObject* piece = piece_.get()) {
    piece->setSiblingIndex(siblingIndex_);
    carrier_->hold(*piece, false);
  }
}

void PieceDrag::snapBack() {
  if (!active_) return;
  if (GameObject* piece = piece_.get()) carrier_->place(*piece, startPosition_);
  restoreOrder();
  active_ = false;
}

void PieceDrag::drop() {
  if (!active_) return;
  restoreOrder();
  active_ = false;
}

}  // namespace core
