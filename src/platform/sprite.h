// Pictures. A sprite is a named handle with a size in pixels and a recipe for its pixels; the
// headless backend never runs the recipe, the window backend runs it once and keeps a texture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Straight (not premultiplied) RGBA, 8 bits each, rows from the top.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  ImageData() = default;
  ImageData(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class OffscreenRenderer;

struct SpriteSource {
  std::string name;
  int width = 0;   // pixels of the picture, for aspect ratio and crispness
  int height = 0;
  // Makes the pixels. `renderer` is the window backend's 3D pass, or nullptr where there is none.
  std::function<ImageData(OffscreenRenderer* renderer)> make;
  // Nine-slice borders in pixels (left, bottom, right, top); zero for a plain stretched picture.
  float border[4] = {0, 0, 0, 0};
};

using Sprite = std::shared_ptr<const SpriteSource>;

inline Sprite makeSprite(std::string name, int width, int height,
                         std::function<ImageData(OffscreenRenderer*)> make) {
  auto s = std::make_shared<SpriteSource>();
  s->name = std::move(name);
  s->width = width;
  s->height = height;
  s->make = std::move(make);
  return s;
}

}  // namespace platform
