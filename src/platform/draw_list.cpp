/*
 * Flattens the visible widget trees into an ordered list of items to draw. build makes two passes
 * over the same canvases: collectTints records the tints of target graphics and the labels of
 * focused fields, then visit writes the items, which look both up. The first pass must finish for
 * all canvases before the second starts, since a selectable may target a graphic that is visited
 * before it. Items sit in a reused pool that used_ counts through, and build cuts off what the
 * last frame left beyond that count.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/canvas.h"

namespace platform {

Rect DrawItem::canvasBounds() const {
  // All four corners are transformed because rotation can make any of them an extreme: a 2 by 2
  // rect at the origin turned 45 degrees spans about -1.41 to 1.41 in x.
  const Vec2 corners[4] = {rect.min(), {rect.x, rect.y + rect.height}, rect.max(), {rect.x + rect.width, rect.y}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec2& c : corners) {
    const Vec2 p = Vec2(toCanvas * glm::vec3(c, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void DrawList::clear() {
  items_.clear();
  used_ = 0;
}

// The item returned still holds an earlier frame's values, so addImage and addLabel must set every
// field, including those their kind does not use. The reference lasts only until the next call,
// which may reallocate the pool.
DrawItem& DrawList::nextItem() {
  // Items are written over in place: their strings and sprites keep their storage frame to frame.
  if (used_ == items_.size()) items_.emplace_back();
  return items_[used_++];
}

void DrawList::build(GameObject& sceneRoot, GameObject& kept, double seconds) {
  used_ = 0;
  tints_.clear();
  focusedFields_.clear();
  // The caret shows in the first half of each second: on at 12.3, off at 12.7.
  caretOn_ = std::fmod(seconds, 1.0) < 0.5;
  builtAt_ = seconds;
  CanvasList found;
  findCanvases(kept, found);
  findCanvases(sceneRoot, found);
  const CanvasList canvases = screenCanvasesInDrawingOrder(std::move(found));
  for (auto& [canvas, object] : canvases) collectTints(*object);
  for (auto& [canvas, object] : canvases) visit(*object);
  items_.resize(used_);
}

double DrawList::secondsUntilChange() const {
  if (focusedFields_.empty()) return std::numeric_limits<double>::infinity();
  // Time left to the next half-second boundary after the build: built at 12.3, the caret flips in
  // 0.2 s.
  return 0.5 - std::fmod(builtAt_, 0.5);
}

// The pointer leads into the pool, so it must not be kept past the next build or clear.
const DrawItem* DrawList::find(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &items_[static_cast<size_t>(i)];
}

int DrawList::indexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].name == name) return static_cast<int>(i);
  return -1;
}

Color DrawList::tintOf(const Graphic& g, Color base) const {
  if (tints_.empty()) return base;
  if (auto it = tints_.find(&g); it != tints_.end()) return base * it->second;
  return base;
}

// A selectable tints its target graphic by state; several selectables on one graphic multiply.
void DrawList::collectTints(GameObject& object) {
  // The same test as in visit: a hidden object's whole branch is skipped, so its selectables tint
  // nothing, even a visible graphic elsewhere.
  if (!object.activeSelf() || object.destroyed()) return;
  if (auto* s = object.getComponent<Selectable>(); s && s->enabled()) {
    if (Graphic* g = s->targetGraphic()) {
      auto [it, fresh] = tints_.try_emplace(g, s->currentTint());
      if (!fresh) it->second = it->second * s->currentTint();
    }
    // The field must be the very selectable found above, so that the enabled check covers it too.
    if (auto* field = object.getComponent<InputField>(); field == s && field->focused())
      if (Label* label = field->textComponent()) focusedFields_[label] = field;
  }
  for (auto& c : object.children()) collectTints(*c);
}

void DrawList::visit(GameObject& object) {
  if (!object.activeSelf() || object.destroyed()) return;
  for (Graphic* g : object.componentsOf<Graphic>()) {
    if (!g->enabled()) continue;
    // The casts are unchecked and rely on kind(): whatever is not an image is taken for a label.
    if (g->kind() == Graphic::Kind::image) addImage(object, static_cast<const Image&>(*g));
    else addLabel(object, static_cast<const Label&>(*g));
  }
  for (auto& child : object.children()) visit(*child);
}

void DrawList::addImage(GameObject& object, const Image& image) {
  Rect r = object.rect().rect();
  const Sprite& sprite = image.sprite();
  // Zero sizes are excluded because both the picture's height and the rect's height are divisors.
  if (sprite && image.preserveAspect() && sprite->width > 0 && sprite->height > 0 && r.height > 0) {
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      // The rect is narrower than the picture, so the width stays and the height shrinks about the
      // centre: a 100 by 50 picture in an 80 by 80 rect becomes 80 by 40, moved by 20.
      const float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  const Color color = tintOf(image, image.color());
  if (color.a <= 0) return;  // cells and panels invisible until tinted
  DrawItem& item = nextItem();
  item.kind = DrawItem::Kind::image;
  item.name = object.name();
  item.toCanvas = object.rect().localToCanvas();
  item.rect = r;
  item.color = color;
  item.sprite = sprite;
  item.text.clear();
  item.label = nullptr;
  item.caret = false;
  item.caretIndex = 0;
}

void DrawList::addLabel(GameObject& object, const Label& label) {
  const Color color = tintOf(label, label.color());
  // Leaving before nextItem matters: a slot once taken counts as drawn.
  if (color.a <= 0) return;
  DrawItem& item = nextItem();
  item.kind = DrawItem::Kind::label;
  item.name = object.name();
  item.toCanvas = object.rect().localToCanvas();
  item.rect = object.rect().rect();
  item.color = color;
  item.sprite.reset();
  item.text = label.text();
  item.label = &label;
  item.caret = false;
  item.caretIndex = 0;
  if (auto it = focusedFields_.find(&label); it != focusedFields_.end() && caretOn_) {
    item.caret = true;
    // The field's caret can lie beyond the text the label shows, so it is held to the end: caret 5
    // in a text of size 3 gives 3.
    item.caretIndex = std::min(it->second->caret(), label.text().size());
  }
}

}  // namespace platform
