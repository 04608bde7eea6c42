// Layout groups and layout elements, and the layout pass that turns every rectangle transform
// under a canvas into a computed rectangle and a matrix to canvas units.
#pragma once

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace platform {

class Scene;

// Overrides the sizes a layout group asks of its child. Negative means "not set".
class LayoutElement : public Cloneable<LayoutElement> {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the active children that do not ignore layout. Children are placed from the top-left
// corner; the group writes their anchors (top-left), anchored positions and sizes.
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::upperLeft;
  // Layout pass only.
  virtual void arrange(GameObject& self) = 0;
  // The size this group would like, from its children.
  virtual Vec2 preferredSize(const GameObject& self) const = 0;
  virtual Vec2 minSize(const GameObject& self) const = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  void arrange(GameObject& self) override;
  Vec2 preferredSize(const GameObject& self) const override;
  Vec2 minSize(const GameObject& self) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { flexible, fixedColumnCount, fixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::flexible;
  int constraintCount = 2;
  void arrange(GameObject& self) override;
  Vec2 preferredSize(const GameObject& self) const override;
  Vec2 minSize(const GameObject& self) const override { return preferredSize(self); }

 private:
  // Columns and rows for `count` children in a group `width` units wide.
  std::pair<int, int> gridShape(int count, float innerWidth) const;
};

namespace layout {

// Recomputes every rectangle under the scene's canvases (and the kept objects') when anything
// changed since the last pass, or when the screen size changed. Cheap when nothing did.
void compute(GameObject& sceneRoot, GameObject* keptRoot, Vec2 screenPixels);
// Unconditionally.
void computeNow(GameObject& sceneRoot, GameObject* keptRoot, Vec2 screenPixels);
// Pixels per layout unit on the current screen.
float pixelsPerUnit(Vec2 screenPixels);

// Text size in layout units for a label's preferred size. The window backend installs a real
// measurer; without one, an estimate from the font size is used.
using TextMeasurer = std::function<Vec2(const std::string& text, float fontSize, bool bold)>;
void setTextMeasurer(TextMeasurer measurer);
Vec2 measureText(const std::string& text, float fontSize, bool bold);

}  // namespace layout
}  // namespace platform
