// The rectangle of an interface object, positioned in its parent's rectangle. The fields are the
// stored ones; the computed rectangle and the matrices are refreshed by the layout pass.
#pragma once

#include "platform/geometry.h"

namespace platform {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject&) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;
  // Copies the stored fields; the owner stays.
  void copyFrom(const RectTransform& other);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec3 localScale() const { return localScale_; }
  // Degrees in the screen plane, counter-clockwise.
  float rotationZ() const { return rotationZ_; }
  // A half-turn about the own horizontal axis mirrors top and bottom; about the vertical one,
  // left and right.
  bool flippedX() const { return flipAboutHorizontal_; }
  bool flippedY() const { return flipAboutVertical_; }

  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max) { setAnchorMin(min); setAnchorMax(max); }
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setLocalScale(Vec3 v);
  void setLocalScale(float s) { setLocalScale(Vec3(s, s, 1)); }
  void setRotationZ(float degrees);
  void setHalfTurnAboutHorizontal(bool on);
  void setHalfTurnAboutVertical(bool on);

  // Edge offsets from the anchors: lower-left and upper-right corners.
  Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_); }
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);

  // Fills the parent: anchors 0..1, no offsets.
  void stretchToParent();
  // Fixed size at an anchor point; the pivot moves to the anchor.
  void place(Vec2 anchor, Vec2 position, Vec2 size);

  // Computed by the layout pass: the rectangle in the object's own local space (its pivot at the
  // origin), and the matrix from local space to canvas units.
  Rect rect() const { return rect_; }
  float width() const { return rect_.width; }
  float height() const { return rect_.height; }
  const Mat3& localToCanvas() const { return localToCanvas_; }
  // The four corners in canvas units: lower-left, upper-left, upper-right, lower-right.
  void canvasCorners(Vec2 out[4]) const;
  Vec2 canvasCenter() const;
  // A point in canvas units inside the rectangle (rotation and flips honoured).
  bool containsCanvasPoint(Vec2 p) const;

  // Layout pass only.
  void setComputed(const Rect& localRect, const Mat3& localToCanvas);

 private:
  void changed();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  Vec3 localScale_{1, 1, 1};
  float rotationZ_ = 0;
  bool flipAboutHorizontal_ = false;
  bool flipAboutVertical_ = false;

  Rect rect_{};
  Mat3 localToCanvas_{1.0f};
  Mat3 canvasToLocal_{1.0f};
  bool invertible_ = true;
};

}  // namespace platform
