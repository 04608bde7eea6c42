#include "core/piece_drag.h"

#include "platform/canvas.h"
#include "platform/screen.h"

namespace core {

using platform::GameObject;
using platform::TouchPhase;
using platform::Vec2;

Vec2 PieceDrag::inParent(const GameObject& piece, Vec2 pixels) {
  const GameObject* parent = piece.parent();
  const Vec2 units = pixels / platform::Canvas::scaleFactor(platform::screen::size());
  if (!parent) return units;
  // The board container turns for black's view: the inverse honours it.
  return Vec2(glm::inverse(parent->rect().localToCanvas()) * glm::vec3(units, 1));
}

void PieceDrag::begin(GameObject& piece, const platform::Touch& touch) {
  if (active_) snapBack();
  active_ = true;
  piece_ = piece.ref();
  fingerId_ = touch.fingerId;
  siblingIndex_ = piece.siblingIndex();
  startPosition_ = piece.rect().anchoredPosition();
  grab_ = inParent(piece, touch.position);
  piece.setAsLastSibling();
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
  if (!step.cancelled) piece->rect().setAnchoredPosition(startPosition_ + inParent(*piece, touch->position) - grab_);
  return step;
}

void PieceDrag::restoreOrder() {
  if (GameObject* piece = piece_.get()) piece->setSiblingIndex(siblingIndex_);
}

void PieceDrag::snapBack() {
  if (!active_) return;
  if (GameObject* piece = piece_.get()) piece->rect().setAnchoredPosition(startPosition_);
  restoreOrder();
  active_ = false;
}

void PieceDrag::drop() {
  if (!active_) return;
  restoreOrder();
  active_ = false;
}

}  // namespace core
