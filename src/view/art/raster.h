// A small anti-aliased CPU rasteriser for the flat pictures: paths of polygons, coverage masks
// (exact horizontal coverage on 8 sub-scanlines per row, round-capped strokes from distances) and
// a canvas that composites colours through masks. Pixel coordinates: x right, y down, pixel
// centres at +0.5.
#pragma once

#include <functional>
#include <vector>

#include "platform/geometry.h"
#include "platform/sprite.h"

namespace view::art {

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

// Coverage 0..1 per pixel.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> value;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), value(static_cast<size_t>(w) * h, 0.0f) {}
  float& at(int x, int y) { return value[static_cast<size_t>(y) * width + x]; }
  float at(int x, int y) const { return value[static_cast<size_t>(y) * width + x]; }

  Mask& unite(const Mask& o);      // max
  Mask& intersect(const Mask& o);  // product
  Mask& subtract(const Mask& o);   // this * (1 - o)
  Mask& scale(float k);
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

}  // namespace view::art
