// A vertical list of equal rows inside a viewport, moved by the mouse wheel over the viewport and
// by a finger dragged on it. The component sits on the viewport and shows `count` items: it makes
// row objects under its content object for the items in view only, and fills them again as the
// list scrolls, so a list of ten thousand items costs a screenful of objects. The canvas draws no
// clip, so only rows wholly inside the viewport are shown. Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace platform {

class ScrollList : public Component {
 public:
  using FillRow = std::function<void(GameObject& row, size_t item)>;

  float rowHeight = 80;
  float wheelStep = 80;  // canvas units per wheel notch

  // Shows `count` items under `content`, from the top: rows come from `makeRow` and show an item
  // once `fillRow` has filled them with it.
  void setItems(GameObject& content, size_t count, Template makeRow, FillRow fillRow);
  // Destroys the rows and scrolls back to the top.
  void clearItems();
  size_t itemCount() const { return count_; }
  // The items wholly inside the viewport, [first, end).
  std::pair<size_t, size_t> visibleItems() const;
  // The row that shows `item`, or nothing when the item is out of view.
  GameObject* rowOf(size_t item) const;

  // Units the rows are moved up from the top, 0..maxOffset().
  float offset() const { return offset_; }
  float maxOffset() const;
  void scrollBy(float units);

  void update() override;
  void dump(DumpLines& out) const override;

 private:
  bool containsScreenPoint(Vec2 screenPoint) const;
  void followInput();
  void placeRows();

  Ref<GameObject> content_;
  Template makeRow_;
  FillRow fillRow_;
  size_t count_ = 0;
  std::vector<Ref<GameObject>> rows_;  // rows_[k] shows item first + k of the last placement
  std::vector<size_t> filledWith_;     // the item each row was last filled with
  std::pair<size_t, size_t> shown_{0, 0};
  float offset_ = 0;
  int draggingFinger_ = -1;
  bool placed_ = false;
  float placedOffset_ = -1;
  float placedHeight_ = -1;
};

}  // namespace platform
