#include "platform/scroll_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace platform {
namespace {

constexpr size_t kNotFilled = std::numeric_limits<size_t>::max();

}  // namespace

void ScrollList::setItems(GameObject& content, size_t count, Template makeRow, FillRow fillRow) {
  clearItems();
  content_ = content;
  count_ = count;
  makeRow_ = std::move(makeRow);
  fillRow_ = std::move(fillRow);
}

void ScrollList::clearItems() {
  for (auto& row : rows_) destroy(row);
  rows_.clear();
  filledWith_.clear();
  count_ = 0;
  offset_ = 0;
  shown_ = {0, 0};
  placed_ = false;
}

float ScrollList::maxOffset() const {
  return std::max(0.0f, static_cast<float>(count_) * rowHeight - rect().height());
}

void ScrollList::scrollBy(float units) { offset_ = std::clamp(offset_ + units, 0.0f, maxOffset()); }

std::pair<size_t, size_t> ScrollList::visibleItems() const {
  constexpr float kTolerance = 0.5f;  // units a row may stick out and still count as inside
  if (rowHeight <= 0) return {0, 0};
  auto first = static_cast<size_t>(std::max(0.0f, std::ceil((offset_ - kTolerance) / rowHeight)));
  auto end = static_cast<size_t>(std::max(0.0f, std::floor((offset_ + rect().height() + kTolerance) / rowHeight)));
  first = std::min(first, count_);
  return {first, std::clamp(end, first, count_)};
}

GameObject* ScrollList::rowOf(size_t item) const {
  if (item < shown_.first || item >= shown_.second) return nullptr;
  return rows_[item - shown_.first].get();
}

bool ScrollList::containsScreenPoint(Vec2 screenPoint) const {
  return rect().containsCanvasPoint(screenPoint / Canvas::scaleFactor(screen::size()));
}

// A finger that goes down on the viewport drags the rows until it lifts; the wheel scrolls
// whatever list is under the pointer.
void ScrollList::followInput() {
  const float unitsPerPixel = 1.0f / Canvas::scaleFactor(screen::size());
  for (const auto& touch : input::touches()) {
    if (touch.phase == TouchPhase::began && draggingFinger_ < 0 && containsScreenPoint(touch.position))
      draggingFinger_ = touch.fingerId;
    if (touch.fingerId != draggingFinger_) continue;
    scrollBy(touch.deltaPosition.y * unitsPerPixel);  // a finger moving up brings later rows up
    if (touch.phase == TouchPhase::ended || touch.phase == TouchPhase::canceled) draggingFinger_ = -1;
  }
  if (draggingFinger_ >= 0 && std::ranges::none_of(input::touches(), [&](const Touch& t) { return t.fingerId == draggingFinger_; }))
    draggingFinger_ = -1;
  if (Vec2 wheel = input::wheelDelta(); wheel.y != 0 && containsScreenPoint(input::wheelPosition()))
    scrollBy(-wheel.y * wheelStep);
}

// Row k shows item first + k at that item's place; a row is filled again only when its item
// changed. Nothing happens while neither the offset nor the viewport changes.
void ScrollList::placeRows() {
  if (!content_ || !makeRow_) return;
  float height = rect().height();
  if (placed_ && offset_ == placedOffset_ && height == placedHeight_) return;
  auto [first, end] = visibleItems();
  while (rows_.size() < end - first) {
    rows_.push_back(instantiate(makeRow_, content_.get()));
    filledWith_.push_back(kNotFilled);
  }
  for (size_t k = 0; k < rows_.size(); ++k) {
    GameObject* row = rows_[k].get();
    if (!row) continue;
    size_t item = first + k;
    row->setActive(item < end);
    if (item >= end) continue;
    row->rect().setAnchors({0, 1}, {1, 1});
    row->rect().setPivot({0.5f, 1});
    row->rect().setSizeDelta({0, rowHeight});
    row->rect().setAnchoredPosition({0, offset_ - static_cast<float>(item) * rowHeight});
    if (filledWith_[k] != item && fillRow_) fillRow_(*row, item);
    filledWith_[k] = item;
  }
  shown_ = {first, end};
  placed_ = true;
  placedOffset_ = offset_;
  placedHeight_ = height;
}

void ScrollList::update() {
  // On the first frame the viewport has no size yet; lay out now, so the rows show at once.
  if (!placed_ && rect().height() <= 0)
    if (auto* runtime = Runtime::currentOrNull()) runtime->ensureLayout();
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  followInput();
  placeRows();
}

void ScrollList::dump(DumpLines& out) const { out.emplace_back("scroll", std::to_string(static_cast<int>(offset_))); }

}  // namespace platform
