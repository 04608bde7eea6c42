#include "platform/focus_ring.h"

#include <algorithm>
#include <memory>

#include "platform/layout.h"
#include "platform/widgets.h"

namespace platform {
namespace {

constexpr int kPixels = 64;
constexpr int kBand = 5;  // bright band, then a 2-pixel dark edge inside it

ImageData drawRing() {
  ImageData image(kPixels, kPixels);
  for (int y = 0; y < kPixels; ++y)
    for (int x = 0; x < kPixels; ++x) {
      const int edge = std::min(std::min(x, y), std::min(kPixels - 1 - x, kPixels - 1 - y));
      if (edge >= kBand + 2) continue;
      uint8_t* p = image.pixel(x, y);
      const bool bright = edge < kBand;
      p[0] = bright ? 255 : 20;
      p[1] = bright ? 200 : 20;
      p[2] = bright ? 0 : 20;
      p[3] = 255;
    }
  return image;
}

}  // namespace

Sprite focusRingSprite() {
  static const Sprite sprite = [] {
    auto s = std::make_shared<SpriteSource>();
    s->name = "focus_ring";
    s->width = s->height = kPixels;
    s->make = [](OffscreenRenderer*) { return drawRing(); };
    // Nine-slice, so that the band keeps its width on any size of target.
    for (float& b : s->border) b = kBand + 2;
    return Sprite(s);
  }();
  return sprite;
}

void FocusRing::showOn(GameObject& target) {
  if (ring_ && ring_->parent() == &target) return;
  hide();
  auto [ring, image, element] = addChild<Image, LayoutElement>(target, "focusRing");
  element.ignoreLayout = true;  // over the target, never a member of its row or column
  ring.rect().stretchToParent();
  image.setSprite(focusRingSprite());
  image.setRaycastTarget(false);
  ring_ = ring.ref();
}

void FocusRing::hide() {
  if (ring_) destroy(ring_);
  ring_ = {};
}

GameObject* FocusRing::target() const { return ring_ ? ring_->parent() : nullptr; }

}  // namespace platform
