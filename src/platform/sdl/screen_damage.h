// What changed on screen between two frames of the canvas pass, as a few rectangles of pixels to
// draw again. A frame is a list of quads in drawing order; a quad that is in one list and not in
// the other changed the pixels under it, in both its old and its new place. Where every other
// quad keeps its order, no pixel outside those places changed, so drawing the list again inside
// them gives the same picture as drawing it whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sdl {

// Pixels [x0, x1) x [y0, y1), lower-left origin as GL has them.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  PixelRect united(const PixelRect& o) const;
  PixelRect clippedTo(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// One quad as drawn: its corners' data, the texture and the version of the pixels it samples.
struct QuadVertex {
  float x, y, u, v, r, g, b, a;
  bool operator==(const QuadVertex&) const = default;
};
struct DrawnQuad {
  QuadVertex corners[4];
  uint32_t texture = 0;
  uint64_t pixelsVersion = 0;
  bool operator==(const DrawnQuad&) const = default;
  // The pixels it may touch, with one pixel to spare for filtering.
  PixelRect bounds() const;
};

struct Damage {
  bool everything = false;
  std::vector<PixelRect> rects;  // apart from one another; none when nothing changed
  bool none() const { return !everything && rects.empty(); }
};

// Rectangles worth drawing separately before one around them all costs less; a damage larger
// than `wholeShare` of the screen is drawn whole.
struct DamageOptions {
  size_t maxRects = 4;
  double wholeShare = 0.6;
};

Damage damageBetween(const std::vector<DrawnQuad>& drawn, const std::vector<DrawnQuad>& next, PixelRect screen,
                     const DamageOptions& options = {});

// Merges overlapping rectangles, then the pair whose union adds least until at most `maxRects`.
std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, size_t maxRects);

}  // namespace platform::sdl
