// A vertical list of equal rows inside a viewport, moved by the mouse wheel over the viewport
// and by a finger dragged on it. The component sits on the viewport; the rows are the active
// children of its content object, placed from the top. The canvas draws no clip, so a row that
// is not wholly inside the viewport has its graphics switched off (its object stays active, so
// the owner's own showing and hiding of rows is left alone). Main thread only.
#pragma once

#include "platform/object.h"

namespace platform {

class ScrollList : public Component {
 public:
  float rowHeight = 80;
  float wheelStep = 80;  // canvas units per wheel notch

  void setContent(GameObject* content);
  GameObject* content() const { return content_.get(); }
  // Units the rows are moved up from the top, 0..maxOffset().
  float offset() const { return offset_; }
  float maxOffset() const;
  void scrollBy(float units);
  void scrollToTop() { scrollBy(-offset_); }

  void update() override;
  void dump(DumpLines& out) const override;

 private:
  bool containsScreenPoint(Vec2 screenPoint) const;
  void followInput();
  void placeRows();

  Ref<GameObject> content_;
  float offset_ = 0;
  int draggingFinger_ = -1;
  size_t placedCount_ = static_cast<size_t>(-1);
  float placedOffset_ = -1;
  float placedHeight_ = -1;
};

}  // namespace platform
