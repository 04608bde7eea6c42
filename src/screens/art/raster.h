// A small anti-aliased CPU rasteriser for the flat pictures: paths of polygons, coverage masks
// (exact horizontal coverage on 8 sub-scanlines per row, round-capped strokes from distances) and
// a canvas that composites colours through masks. Pixel coordinates: x right, y down, pixel
// centres at +0.5.
#pragma once

#include <functional>
#include <vector>

#include "platform/geometry.h"
#include "platform/sprite.h"

namespace screens::art {

using platform::Color;
using platform::Vec2;

// Closed or open polylines. Curves are flattened when they are added.
struct Path {
  struct Contour {
    std::vector<Vec2> points;
    bool closed = true;
  };
  std::vector<Contour> contours;

  Path& moveTo(Vec2 p);
  Path& lineTo(Vec2 p);
  Path& quadTo(Vec2 control, Vec2 end, int steps = 12);
  Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 end, int steps = 16);
  // Arc about `centre` from angle a0 to a1 (radians, measured in the path's own x/y axes).
  Path& arcTo(Vec2 centre, Vec2 radii, float a0, float a1, int steps = 16);
  Path& close();
  Path& open();  // marks the current contour as an open polyline (for strokes)
  Path& add(const Path& other);

  Path& polygon(const std::vector<Vec2>& points);
  Path& rect(float x, float y, float w, float h);
  Path& roundRect(float x, float y, float w, float h, float radius);
  Path& ellipse(Vec2 centre, Vec2 radii, int steps = 64);
  Path& circle(Vec2 centre, float radius, int steps = 64) { return ellipse(centre, {radius, radius}, steps); }

  // Every point mapped by p -> origin + p * scale (a negative scale.y flips a y-up design).
  Path transformed(Vec2 origin, Vec2 scale) const;
  bool empty() const { return contours.empty(); }
};

// A rectangle of pixels: x0, y0 inclusive, x1, y1 exclusive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return empty() ? 0 : x1 - x0; }
  int height() const { return empty() ? 0 : y1 - y0; }
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  PixelBox unite(const PixelBox& o) const;
  PixelBox intersect(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

// Coverage 0..1 per pixel of a width x height picture. Values are stored only inside `box`;
// outside it the coverage is 0, so a small shape on a large picture costs only its own pixels.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height) : width_(width), height_(height) {}
  // Zero coverage stored over `box` (clipped to the picture).
  Mask(int width, int height, PixelBox box);

  int width() const { return width_; }
  int height() const { return height_; }
  const PixelBox& box() const { return box_; }
  float at(int x, int y) const { return box_.contains(x, y) ? value_[index(x, y)] : 0.0f; }
  // Inside `box()` only.
  float& ref(int x, int y) { return value_[index(x, y)]; }

  Mask& unite(const Mask& o);      // max
  Mask& intersect(const Mask& o);  // product
  Mask& subtract(const Mask& o);   // this * (1 - o)
  Mask& scale(float k);

 private:
  size_t index(int x, int y) const {
    return static_cast<size_t>(y - box_.y0) * static_cast<size_t>(box_.width()) + static_cast<size_t>(x - box_.x0);
  }
  int width_ = 0;
  int height_ = 0;
  PixelBox box_;
  std::vector<float> value_;
};

enum class FillRule { nonZero, evenOdd };

// Area coverage of the closed contours of `path`.
Mask fillMask(const Path& path, int width, int height, FillRule rule = FillRule::nonZero);
// Coverage of round-capped, round-joined strokes along every contour of `path`.
Mask strokeMask(const Path& path, float strokeWidth, int width, int height);
// Separable box blur, three passes (close to a Gaussian of sigma ~ radius / 1.7).
Mask blurred(const Mask& mask, int radius);

// Premultiplied float RGBA; converts to straight 8-bit at the end.
class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void clear(Color c);
  // Source-over of `color` through the mask.
  void paint(const Mask& mask, Color color);
  // Source-over of a colour that varies with the pixel centre.
  void paint(const Mask& mask, const std::function<Color(float x, float y)>& shader);
  void fill(const Path& path, Color color, FillRule rule = FillRule::nonZero);
  void stroke(const Path& path, float strokeWidth, Color color);
  // Source-over of a straight-alpha picture at (x, y), no scaling.
  void draw(const platform::ImageData& image, int x, int y);

  platform::ImageData toImage() const;

 private:
  int width_;
  int height_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

// Linear mix of two colours, t in 0..1.
Color mix(Color a, Color b, float t);

}  // namespace screens::art
