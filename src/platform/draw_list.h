// The canvas pass, backend-independent: what the screen-space canvases show this frame, in
// drawing order (lower sorting order first, then depth first in child order, later children on
// top), each item with where it goes, its picture or text and its tint. The runtime builds it
// once per frame after the layout; the window backend only turns it into pixels, the headless
// backend keeps it so that tests can ask what is drawn where. Hidden objects, disabled graphics
// and fully transparent ones are left out. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/widgets.h"

namespace platform {

struct DrawItem {
  using Kind = Graphic::Kind;
  Kind kind = Kind::image;
  std::string name;         // the object's name
  Mat3 toCanvas{1.0f};      // the object's local-to-canvas transform
  Rect rect;                // in the object's local units; an image that keeps its aspect is fitted
  Color color;              // the graphic's colour times the tint of its selectables' state
  Sprite sprite;            // images: the picture (none: a plain colour rectangle)
  std::string text;         // labels: the text
  // Labels: the component, for a backend's per-label caches. Valid only while the frame renders.
  const Label* label = nullptr;
  // Labels of a focused input field while the caret blinks on: the caret's place in `text`.
  bool caret = false;
  size_t caretIndex = 0;

  // The box the item covers, in canvas units (its transformed corners' bounds).
  Rect canvasBounds() const;
};

class DrawList {
 public:
  // Builds the list of the canvases under these roots (the kept objects first, as they draw
  // below the scene's at equal sorting order). `seconds` (real time) drives the caret blink.
  void build(GameObject& sceneRoot, GameObject& kept, double seconds);
  void clear();
  // Real seconds from the last build until the list would change by itself (a caret's next
  // blink), infinity when it never would.
  double secondsUntilChange() const;

  const std::vector<DrawItem>& items() const { return items_; }
  // The first item of the object of that name, or nullptr (tests, dumps).
  const DrawItem* find(std::string_view name) const;
  // Where the item of the object of that name sits in drawing order, or -1.
  int indexOf(std::string_view name) const;

 private:
  void collectTints(GameObject& object);
  void visit(GameObject& object);
  void addImage(GameObject& object, const Image& image);
  void addLabel(GameObject& object, const Label& label);
  Color tintOf(const Graphic& g, Color base) const;
  DrawItem& nextItem();

  std::vector<DrawItem> items_;
  size_t used_ = 0;
  bool caretOn_ = false;
  double builtAt_ = 0;
  // Build state, kept to reuse their storage.
  std::unordered_map<const Graphic*, Color> tints_;
  std::unordered_map<const Label*, const InputField*> focusedFields_;
};

}  // namespace platform
