/*
 * Keeps the layout inputs of a rectangle and answers questions about its place on the canvas.
 * Changing an input only marks the layout dirty; the results come back later through
 * setComputed(). Until then the canvas queries answer from the previous results, while the offsets
 * follow the inputs at once.
 */
#include "platform/rect_transform.h"

#include "platform/layout_dirty.h"

namespace platform {

void RectTransform::copyFrom(const RectTransform& o) {
  anchorMin_ = o.anchorMin_;
  anchorMax_ = o.anchorMax_;
  pivot_ = o.pivot_;
  anchoredPosition_ = o.anchoredPosition_;
  sizeDelta_ = o.sizeDelta_;
  localScale_ = o.localScale_;
  rotationZ_ = o.rotationZ_;
  flipAboutHorizontal_ = o.flipAboutHorizontal_;
  flipAboutVertical_ = o.flipAboutVertical_;
  // The computed results come along too, so the copy can answer canvas queries before the next
  // layout pass.
  rect_ = o.rect_;
  localToCanvas_ = o.localToCanvas_;
  canvasToLocal_ = o.canvasToLocal_;
  invertible_ = o.invertible_;
  changed();
}

void RectTransform::changed() { layout::markDirty(); }

void RectTransform::setAnchorMin(Vec2 v) { anchorMin_ = v; changed(); }
void RectTransform::setAnchorMax(Vec2 v) { anchorMax_ = v; changed(); }
void RectTransform::setPivot(Vec2 v) { pivot_ = v; changed(); }
void RectTransform::setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; changed(); }
void RectTransform::setSizeDelta(Vec2 v) { sizeDelta_ = v; changed(); }
void RectTransform::setLocalScale(Vec3 v) { localScale_ = v; changed(); }
void RectTransform::setRotationZ(float degrees) { rotationZ_ = degrees; changed(); }
void RectTransform::setHalfTurnAboutHorizontal(bool on) { flipAboutHorizontal_ = on; changed(); }
void RectTransform::setHalfTurnAboutVertical(bool on) { flipAboutVertical_ = on; changed(); }

// Moving one corner keeps the other where it is.
void RectTransform::setOffsetMin(Vec2 v) {
  // Taken before the fields change, since offsetMin() is derived from them. With pivot 0.5,
  // position 0 and size 100 the corners are -50 and 50; setting -30 gives offset 20, size 80 and
  // position 10, so the other corner stays at 50.
  Vec2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (Vec2(1) - pivot_);
  changed();
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  sizeDelta_ += offset;
  // Growth is shared out around the pivot: with pivot 0 the position stays, with pivot 1 it moves
  // by the whole offset.
  anchoredPosition_ += offset * pivot_;
  changed();
}

void RectTransform::stretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
  changed();
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
  // With the pivot on the anchor, position is the gap between like corners: anchor (1, 1) and
  // position (-10, -10) put the upper-right corner 10 units inside the anchor on both axes.
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  changed();
}

void RectTransform::canvasCorners(Vec2 out[4]) const {
  const Vec2 lo = rect_.min(), hi = rect_.max();
  const Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec2(localToCanvas_ * glm::vec3(local[i], 1));
}

Vec2 RectTransform::canvasCenter() const { return Vec2(localToCanvas_ * glm::vec3(rect_.center(), 1)); }

bool RectTransform::containsCanvasPoint(Vec2 p) const {
  if (!invertible_) return false;  // scaled to nothing
  return rect_.contains(Vec2(canvasToLocal_ * glm::vec3(p, 1)));
}

void RectTransform::setComputed(const Rect& localRect, const Mat3& localToCanvas) {
  rect_ = localRect;
  // The rectangle can change while the matrix does not, so it is stored first and only the
  // inversion is skipped.
  if (localToCanvas == localToCanvas_) return;
  localToCanvas_ = localToCanvas;
  invertible_ = glm::determinant(localToCanvas) != 0;
  // For a singular matrix the old inverse stays behind, so invertible_ must be checked before
  // canvasToLocal_ is used.
  if (invertible_) canvasToLocal_ = glm::inverse(localToCanvas);
}

}  // namespace platform
