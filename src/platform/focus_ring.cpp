#include "platform/focus_ring.h"

#include <algorithm>

#include "platform/layout.h"
#include "platform/widgets.h"

namespace platform {
namespace {

constexpr Color kBright = Color{1.0f, 0.78f, 0.0f, 1.0f};
constexpr float kThickness = 0.07f;  // of the target's shorter side
constexpr float kThinnest = 3;       // canvas units

// One edge of the outline as a plain quad, so that world-space canvases (which draw colours, not
// pictures) show it as well as screen canvases.
void addEdge(GameObject& ring, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size) {
  auto [edge, image] = addChild<Image>(ring, name);
  edge.rect().setAnchors(anchorMin, anchorMax);
  edge.rect().setPivot(pivot);
  edge.rect().setSizeDelta(size);
  edge.rect().setAnchoredPosition({0, 0});
  image.setColor(kBright);
  image.setRaycastTarget(false);
}

}  // namespace

void FocusRing::showOn(GameObject& target) {
  if (ring_ && ring_->parent() == &target) return;
  hide();
  auto [ring, element] = addChild<LayoutElement>(target, "focusRing");
  element.ignoreLayout = true;  // over the target, never a member of its row or column
  ring.rect().stretchToParent();
  const float t = std::max(kThinnest, kThickness * std::min(target.rect().width(), target.rect().height()));
  addEdge(ring, "focusRingLeft", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0});
  addEdge(ring, "focusRingRight", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0});
  addEdge(ring, "focusRingBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, t});
  addEdge(ring, "focusRingTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, t});
  ring_ = ring.ref();
}

void FocusRing::hide() {
  if (ring_) destroy(ring_);
  ring_ = {};
}

GameObject* FocusRing::target() const { return ring_ ? ring_->parent() : nullptr; }

}  // namespace platform
