/*
 * Works out the rectangle and canvas matrix of objects under a canvas, from the top down.
 * compute() skips the pass while the dirty counter and screen size match the last one; otherwise
 * computeCanvas() looks for canvases, and computeChildren() and computeRect() call each other down
 * the tree. A layout group places its children by writing their anchors, size and position before
 * their rectangles are computed, so its own rectangle must be finished first. Wanted sizes flow
 * the other way: sizesOf() asks nested groups and labels how much room they need.
 */
#include "platform/layout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/matrix_transform_2d.hpp>

#include "platform/canvas.h"
#include "platform/host_context.h"
#include "platform/layout_dirty.h"

namespace platform {
namespace {

HostContext::Layout& state() { return host().layout; }

// What one child asks for along one axis. min and preferred are lengths; flexible is a weight for
// sharing leftover room.
struct AxisSizes {
  float min = 0, preferred = 0, flexible = 0;
};

std::vector<GameObject*> layoutChildren(const GameObject& self) {
  std::vector<GameObject*> out;
  for (auto& c : self.children()) {
    if (!c->activeSelf() || c->destroyed()) continue;
    // Such a child only escapes the group: computeChildren() still places it by its own anchors.
    if (auto* e = c->getComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
    out.push_back(c.get());
  }
  return out;
}

// Measures a child from its enabled layout group, or else from its label's text, and then lets an
// enabled LayoutElement override single values. A nested group measures its own children through
// this same function.
AxisSizes sizesOf(const GameObject& child, int axis) {
  AxisSizes s;
  const auto* group = child.getComponent<LayoutGroup>();
  if (group && group->enabled()) {
    s.min = group->minSize(child)[axis];
    s.preferred = group->preferredSize(child)[axis];
  } else if (const auto* label = child.getComponent<Label>()) {
    s.preferred = layout::measureText(label->text(), label->fontSize(), label->bold())[axis];
  }
  if (const auto* e = child.getComponent<LayoutElement>(); e && e->enabled()) {
    float mins[2] = {e->minWidth, e->minHeight};
    float prefs[2] = {e->preferredWidth, e->preferredHeight};
    float flexes[2] = {e->flexibleWidth, e->flexibleHeight};
    // A negative value in the element means "not set" and keeps the measured one; 0 is a real
    // override.
    if (mins[axis] >= 0) s.min = mins[axis];
    if (prefs[axis] >= 0) s.preferred = prefs[axis];
    if (flexes[axis] >= 0) s.flexible = flexes[axis];
  }
  // Keeps preferred from falling below min, which the shrinking in arrange() relies on: a
  // preferred 50 with a min of 80 becomes 80.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

// 0 at the left / top, 0.5 in the middle, 1 at the right / bottom.
float alignmentFraction(TextAnchor a, int axis) {
  // Relies on the anchors being numbered row by row, three to a row: index 5 gives 1 across
  // (right) and 0.5 down (middle).
  int index = static_cast<int>(a);
  return axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
}

// Places a child by its top-left corner, measured from the parent's top-left corner (y down).
void placeFromTopLeft(GameObject& child, Vec2 topLeft, Vec2 size) {
  auto& r = child.rect();
  Vec2 pivot = r.pivot();
  // Both anchors sit on the parent's top-left corner, so the anchor span is zero and the size
  // delta is the full size.
  r.setAnchors({0, 1}, {0, 1});
  r.setSizeDelta(size);
  // Anchored positions refer to the pivot and have y up. A 100 x 40 child at top-left (10, 20)
  // with a centred pivot gets (60, -40).
  r.setAnchoredPosition({topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1 - pivot.y))});
}

Vec2 innerSize(const GameObject& self, const Padding& p) {
  return {self.rect().width() - p.left - p.right, self.rect().height() - p.top - p.bottom};
}

void computeChildren(GameObject& parent);

void computeRect(GameObject& child, const Rect& parentRect, const Mat3& parentMatrix) {
  auto& r = child.rect();
  Vec2 anchorLo = parentRect.min() + r.anchorMin() * parentRect.size();
  Vec2 anchorHi = parentRect.min() + r.anchorMax() * parentRect.size();
  // Anchors that are apart stretch the child with its parent: across a 200 wide parent, anchors 0
  // and 1 with a size delta of -20 give 180.
  Vec2 size = (anchorHi - anchorLo) + r.sizeDelta();
  Vec2 pivotPos = anchorLo + (anchorHi - anchorLo) * r.pivot() + r.anchoredPosition();
  // The rectangle is measured from the pivot, so that rotation and scale below turn and grow the
  // child around it.
  Rect local{-r.pivot().x * size.x, -r.pivot().y * size.y, size.x, size.y};
  Vec3 s = r.localScale();
  // A flip about one axis mirrors the other coordinate, hence flippedY on x and flippedX on y.
  Vec2 scale{s.x * (r.flippedY() ? -1.0f : 1.0f), s.y * (r.flippedX() ? -1.0f : 1.0f)};
  // Each call multiplies on the right, so a point is scaled first, then rotated, then moved into
  // the parent's space.
  Mat3 m = glm::translate(parentMatrix, pivotPos);
  if (r.rotationZ() != 0) m = glm::rotate(m, glm::radians(r.rotationZ()));
  m = glm::scale(m, scale);
  r.setComputed(local, m);
  computeChildren(child);
}

void computeChildren(GameObject& parent) {
  // Must run before the loop below, which reads the anchors and sizes written here. Under an
  // inactive parent the children keep their last placement but still get rectangles.
  if (auto* group = parent.getComponent<LayoutGroup>(); group && group->enabled() && parent.activeInHierarchy())
    group->arrange(parent);
  const Rect rect = parent.rect().rect();
  const Mat3 matrix = parent.rect().localToCanvas();
  for (auto& c : parent.children())
    if (!c->destroyed()) computeRect(*c, rect, matrix);
}

void computeCanvas(GameObject& object, Vec2 screenPixels) {
  auto* canvas = object.getComponent<Canvas>();
  // The search ends at the first canvas on each branch; a canvas nested inside it is laid out as
  // an ordinary child.
  if (!canvas) {
    for (auto& c : object.children())
      if (!c->destroyed()) computeCanvas(*c, screenPixels);
    return;
  }
  auto& r = object.rect();
  // A screen-space canvas takes its size from the screen, any other from its own size delta.
  Vec2 size = canvas->mode == Canvas::Mode::screenSpace ? Canvas::sizeInUnits(screenPixels) : r.sizeDelta();
  Rect local{-r.pivot().x * size.x, -r.pivot().y * size.y, size.x, size.y};
  // Moves the pivot so that the canvas's lower-left corner is the origin: with size 1000 x 600 and
  // a centred pivot, the corner at (-500, -300) moves by (500, 300).
  r.setComputed(local, glm::translate(Mat3(1.0f), r.pivot() * size));
  computeChildren(object);
}

}  // namespace

// ---- horizontal and vertical groups ----

void HorizontalOrVerticalLayoutGroup::arrange(GameObject& self) {
  // Vectors are indexed by axis, so the same code serves rows and columns. The first loop gathers
  // sizes, the second shares out the main axis, the third places the children.
  const int a = vertical_ ? 1 : 0;  // main axis
  const int b = 1 - a;              // cross axis
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const Vec2 inner = innerSize(self, padding);
  auto children = layoutChildren(self);
  if (children.empty()) return;

  std::vector<AxisSizes> main(children.size());
  float sumMin = 0, sumPref = 0, sumFlex = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    AxisSizes s = sizesOf(*children[i], a);
    // A child whose size is not controlled asks for exactly its current size, so it is never
    // squeezed.
    if (!control[a]) s.min = s.preferred = children[i]->rect().sizeDelta()[a];
    // Forced expansion gives each child a weight of at least 1, so all of them share in leftover
    // room.
    if (expand[a]) s.flexible = std::max(s.flexible, 1.0f);
    main[i] = s;
    sumMin += s.min;
    sumPref += s.preferred;
    sumFlex += s.flexible;
  }
  const float available = inner[a] - spacing * static_cast<float>(children.size() - 1);
  const float extra = std::max(0.0f, available - sumPref);
  // When room is short, the children give up the same fraction of the way from preferred to min:
  // with 200 available, min 100 and preferred 300 in total, the factor is 0.5. Below the total min
  // it stays 0 and the content overflows. The second condition also prevents a division by zero.
  const float shrink = available < sumPref && sumPref > sumMin
                           ? std::clamp((available - sumMin) / (sumPref - sumMin), 0.0f, 1.0f)
                           : 1.0f;

  // Slots along the main axis; a child that does not control its size sits inside its slot.
  std::vector<float> slot(children.size()), size(children.size());
  float used = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    // Leftover room is divided by weight: 90 extra with weights 1 and 2 gives 30 and 60.
    float grow = sumFlex > 0 ? extra * main[i].flexible / sumFlex : 0;
    float base = main[i].min + (main[i].preferred - main[i].min) * shrink;
    slot[i] = base + grow;
    size[i] = control[a] ? slot[i] : main[i].preferred;
    used += slot[i];
  }
  used += spacing * static_cast<float>(children.size() - 1);
  float cursor = (inner[a] - used) * alignmentFraction(childAlignment, a);
  // Content that is too long starts at the left or top edge instead of being pushed out past it.
  cursor = std::max(cursor, 0.0f);

  for (size_t i = 0; i < children.size(); ++i) {
    AxisSizes cross = sizesOf(*children[i], b);
    float crossSize;
    if (control[b]) {
      // Stretches across the group if expansion or a weight asks for it, otherwise takes the
      // preferred size up to the inner size. The min wins in both cases, even if the child then
      // sticks out.
      crossSize = (expand[b] || cross.flexible > 0) ? std::max(cross.min, inner[b])
                                                    : std::max(cross.min, std::min(cross.preferred, inner[b]));
    } else {
      crossSize = children[i]->rect().sizeDelta()[b];
    }
    float crossPos = (inner[b] - crossSize) * alignmentFraction(childAlignment, b);
    // Nonzero only for a child smaller than its slot: size 60 in a slot of 100 starts 20 in when
    // centred.
    float inSlot = (slot[i] - size[i]) * alignmentFraction(childAlignment, a);
    Vec2 topLeft, sz;
    topLeft[a] = cursor + inSlot;
    topLeft[b] = crossPos;
    sz[a] = size[i];
    sz[b] = crossSize;
    placeFromTopLeft(*children[i], topLeft + Vec2(padding.left, padding.top), sz);
    cursor += slot[i] + spacing;
  }
}

Vec2 HorizontalOrVerticalLayoutGroup::preferredSize(const GameObject& self) const {
  const int a = vertical_ ? 1 : 0, b = 1 - a;
  const bool control[2] = {childControlWidth, childControlHeight};
  Vec2 total{0, 0};
  auto children = layoutChildren(self);
  for (auto* c : children) {
    float along = control[a] ? sizesOf(*c, a).preferred : c->rect().sizeDelta()[a];
    float across = control[b] ? sizesOf(*c, b).preferred : c->rect().sizeDelta()[b];
    // Lengths add up along the main axis, while across it the largest child decides. Widths 40 and
    // 60 in a row with spacing 10 and padding 5 on both sides make 120.
    total[a] += along;
    total[b] = std::max(total[b], across);
  }
  if (!children.empty()) total[a] += spacing * static_cast<float>(children.size() - 1);
  return total + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

Vec2 HorizontalOrVerticalLayoutGroup::minSize(const GameObject& self) const {
  const int a = vertical_ ? 1 : 0, b = 1 - a;
  Vec2 total{0, 0};
  auto children = layoutChildren(self);
  for (auto* c : children) {
    total[a] += sizesOf(*c, a).min;
    total[b] = std::max(total[b], sizesOf(*c, b).min);
  }
  if (!children.empty()) total[a] += spacing * static_cast<float>(children.size() - 1);
  return total + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

// ---- grid ----

std::pair<int, int> GridLayoutGroup::gridShape(int count, float innerWidth) const {
  int columns = 1;
  switch (constraint) {
    case Constraint::fixedColumnCount: columns = std::max(1, constraintCount); break;
    // Division rounded up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
    case Constraint::fixedRowCount: columns = std::max(1, (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount)); break;
    case Constraint::flexible:
      // n cells have only n - 1 gaps, so one spacing is added to the width: 320 wide with cells of
      // 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit from losing a
      // column to rounding.
      columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
      break;
  }
  int rows = (count + columns - 1) / columns;
  return {columns, rows};
}

void GridLayoutGroup::arrange(GameObject& self) {
  auto children = layoutChildren(self);
  if (children.empty()) return;
  const Vec2 inner = innerSize(self, padding);
  auto [columns, rows] = gridShape(static_cast<int>(children.size()), inner.x);
  // With fewer children than columns, only the filled columns count, so a short single row is
  // still aligned as a block.
  int usedColumns = std::min(columns, static_cast<int>(children.size()));
  Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  Vec2 start{(inner.x - block.x) * alignmentFraction(childAlignment, 0),
             (inner.y - block.y) * alignmentFraction(childAlignment, 1)};
  for (size_t i = 0; i < children.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    Vec2 topLeft = start + Vec2(col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y));
    placeFromTopLeft(*children[i], topLeft + Vec2(padding.left, padding.top), cellSize);
  }
}

Vec2 GridLayoutGroup::preferredSize(const GameObject& self) const {
  int count = static_cast<int>(layoutChildren(self).size());
  // A flexible grid is estimated as nearly square without looking at its current width: 10 cells
  // give 4 columns and 3 rows.
  int columns = constraint == Constraint::fixedColumnCount
                    ? std::max(1, constraintCount)
                    : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
  int rows = count > 0 ? (count + columns - 1) / columns : 0;
  return {padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

namespace layout {

void markDirty() { ++state().dirtyGeneration; }
uint64_t generation() { return state().dirtyGeneration; }

void computeNow(GameObject& sceneRoot, GameObject* keptRoot, Vec2 screenPixels) {
  computeCanvas(sceneRoot, screenPixels);
  if (keptRoot) computeCanvas(*keptRoot, screenPixels);
  // The pass itself writes child rectangles; those writes are not news.
  state().computedGeneration = state().dirtyGeneration;
  state().computedScreen = screenPixels;
}

void compute(GameObject& sceneRoot, GameObject* keptRoot, Vec2 screenPixels) {
  const auto& s = state();
  // The dirty counter starts one ahead of the computed one, so a fresh context gets its first
  // pass. A changed screen size forces a pass even if nothing was marked.
  if (s.computedGeneration == s.dirtyGeneration && s.computedScreen == screenPixels) return;
  computeNow(sceneRoot, keptRoot, screenPixels);
}

float pixelsPerUnit(Vec2 screenPixels) { return Canvas::scaleFactor(screenPixels); }

void setTextMeasurer(TextMeasurer measurer) { state().textMeasurer = std::move(measurer); }

Vec2 measureText(const std::string& text, float fontSize, bool bold) {
  if (const auto& measurer = state().textMeasurer) return measurer(text, fontSize, bold);
  // Without a font: a typical proportional face averages a little over half an em per glyph.
  size_t glyphs = 0, lines = 1, longest = 0, current = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes are skipped, so a character of several bytes counts once.
    if ((c & 0xC0) == 0x80) continue;
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
      continue;
    }
    ++glyphs;
    ++current;
  }
  longest = std::max(longest, current);
  (void)glyphs;
  // The longest line sets the width and the number of lines the height: "ab", newline, "abcd" at
  // size 20 measures 44 x 48 when not bold.
  return {static_cast<float>(longest) * fontSize * (bold ? 0.6f : 0.55f), static_cast<float>(lines) * fontSize * 1.2f};
}

}  // namespace layout
}  // namespace platform
