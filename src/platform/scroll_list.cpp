#include "platform/scroll_list.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/widgets.h"

namespace platform {
namespace {

size_t activeChildCount(const GameObject& content) {
  return static_cast<size_t>(std::ranges::count_if(content.children(), [](const auto& c) { return c->activeSelf(); }));
}

void showGraphics(GameObject& row, bool shown) {
  std::vector<Graphic*> graphics;
  row.getComponentsInChildren<Graphic>(graphics);
  for (auto* g : graphics) g->setEnabled(shown);
}

}  // namespace

void ScrollList::setContent(GameObject* content) {
  content_ = content ? content->ref() : Ref<GameObject>();
  offset_ = 0;
  placedCount_ = static_cast<size_t>(-1);
}

float ScrollList::maxOffset() const {
  if (!content_) return 0;
  return std::max(0.0f, static_cast<float>(activeChildCount(*content_)) * rowHeight - rect().height());
}

void ScrollList::scrollBy(float units) { offset_ = std::clamp(offset_ + units, 0.0f, maxOffset()); }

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

// Rows are placed again only when the offset, the row count or the viewport changed.
void ScrollList::placeRows() {
  if (!content_) return;
  size_t count = activeChildCount(*content_);
  float height = rect().height();
  if (count == placedCount_ && offset_ == placedOffset_ && height == placedHeight_) return;
  placedCount_ = count;
  placedOffset_ = offset_;
  placedHeight_ = height;
  int slot = 0;
  for (const auto& row : content_->children()) {
    if (!row->activeSelf()) continue;
    float top = static_cast<float>(slot++) * rowHeight - offset_;
    row->rect().setAnchors({0, 1}, {1, 1});
    row->rect().setPivot({0.5f, 1});
    row->rect().setSizeDelta({0, rowHeight});
    row->rect().setAnchoredPosition({0, -top});
    showGraphics(*row, top >= -0.5f && top + rowHeight <= height + 0.5f);
  }
}

void ScrollList::update() {
  if (!content_) return;
  offset_ = std::clamp(offset_, 0.0f, maxOffset());  // rows may have gone since the last frame
  followInput();
  placeRows();
}

void ScrollList::dump(DumpLines& out) const { out.emplace_back("scroll", std::to_string(static_cast<int>(offset_))); }

}  // namespace platform
