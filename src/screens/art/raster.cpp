// The CPU rasteriser behind every flat picture.
#include "screens/art/raster.h"

#include <algorithm>
#include <cmath>

#include "screens/art/polygon.h"

namespace screens::art {

namespace {

// Turns paths into coverage masks and composites colour through them. Path methods flatten curves
// into points as they are added, and `fillMask` and `strokeMask` turn those points into coverage
// held in a box clipped to the picture. Masks can then be combined or blurred before Canvas blends
// premultiplied colour through them, and `toImage` divides the alpha out again at the end. Masks
// that are combined must share the same picture coordinates, because their boxes are compared
// directly.
constexpr int kSubRows = 8;

// Starts a contour on demand, so `lineTo` works without a `moveTo`. The reference goes stale once
// another contour is pushed.
Path::Contour& current(Path& p) {
  if (p.contours.empty()) p.contours.emplace_back();
  return p.contours.back();
}

// A curve begun on an empty contour starts from (0, 0), but that start is not itself added as a
// point.
Vec2 lastPoint(Path& p) {
  auto& c = current(p);
  return c.points.empty() ? Vec2{0, 0} : c.points.back();
}

// Slides a window of 2r + 1 values along each row by adding the entering value and subtracting the
// leaving one. The divisor stays 2r + 1 at the borders, so whatever lies outside counts as 0: with
// r = 1, the row 0 3 0 becomes 1 1 1.
void boxBlurRows(std::vector<float>& v, int w, int h, int r) {
  std::vector<float> row(static_cast<size_t>(w));
  float inv = 1.0f / static_cast<float>(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    float* line = &v[static_cast<size_t>(y) * w];
    float sum = 0;
    for (int x = 0; x <= std::min(r, w - 1); ++x) sum += line[x];
    for (int x = 0; x < w; ++x) {
      // Results go to a separate row because the running sum still has to subtract unblurred
      // values from `line`.
      row[static_cast<size_t>(x)] = sum * inv;
      int out = x - r, in = x + r + 1;
      if (out >= 0) sum -= line[out];
      if (in < w) sum += line[in];
    }
    std::copy(row.begin(), row.end(), line);
  }
}

// Lets the row blur serve for columns too. `in` and `out` must be different vectors, and the rows
// of `out` are h long.
void transpose(const std::vector<float>& in, std::vector<float>& out, int w, int h) {
  out.resize(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(x) * h + y] = in[static_cast<size_t>(y) * w + x];
}

}  // namespace

Path& Path::moveTo(Vec2 p) {
  contours.push_back({{p}, true});
  return *this;
}

Path& Path::lineTo(Vec2 p) {
  current(*this).points.push_back(p);
  return *this;
}

Path& Path::quadTo(Vec2 c, Vec2 e, int steps) {
  Vec2 s = lastPoint(*this);
  // Starts at 1 because the start point is already in the contour.
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    lineTo(s * (u * u) + c * (2 * u * t) + e * (t * t));
  }
  return *this;
}

Path& Path::cubicTo(Vec2 c1, Vec2 c2, Vec2 e, int steps) {
  Vec2 s = lastPoint(*this);
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    lineTo(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + e * (t * t * t));
  }
  return *this;
}

Path& Path::arcTo(Vec2 centre, Vec2 radii, float a0, float a1, int steps) {
  // Both ends are added, giving steps + 1 points, so a straight line joins the previous point to
  // the start of the arc.
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
    lineTo(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
  }
  return *this;
}

Path& Path::close() {
  current(*this).closed = true;
  return *this;
}

Path& Path::open() {
  current(*this).closed = false;
  return *this;
}

Path& Path::add(const Path& other) {
  contours.insert(contours.end(), other.contours.begin(), other.contours.end());
  return *this;
}

Path& Path::polygon(const std::vector<Vec2>& points) {
  contours.push_back({points, true});
  return *this;
}

Path& Path::rect(float x, float y, float w, float h) {
  return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::roundRect(float x, float y, float w, float h, float r) {
  // Keeps opposite corners from overlapping: a 10 x 4 box with r = 3 gets r = 2.
  r = std::min({r, w / 2, h / 2});
  constexpr float kPi = 3.14159265f;
  contours.push_back({{}, true});
  // Each arc starts where a straight side ends, so the line to its first point draws that side.
  // The last side comes from the contour being closed.
  arcTo({x + w - r, y + r}, {r, r}, -kPi / 2, 0, 8);
  arcTo({x + w - r, y + h - r}, {r, r}, 0, kPi / 2, 8);
  arcTo({x + r, y + h - r}, {r, r}, kPi / 2, kPi, 8);
  arcTo({x + r, y + r}, {r, r}, kPi, 1.5f * kPi, 8);
  return *this;
}

Path& Path::ellipse(Vec2 centre, Vec2 radii, int steps) {
  contours.push_back({{}, true});
  auto& pts = contours.back().points;
  // Stops before the full turn, as the closing edge leads back to the first point.
  for (int i = 0; i < steps; ++i) {
    float a = 6.28318531f * static_cast<float>(i) / steps;
    pts.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
  }
  return *this;
}

Path Path::transformed(Vec2 origin, Vec2 s) const {
  Path out = *this;
  for (auto& c : out.contours)
    for (auto& p : c.points) p = origin + p * s;
  return out;
}

PixelBox PixelBox::unite(const PixelBox& o) const {
  // An empty box must not take part in the min and max: the default box would stretch {5, 5, 8, 8}
  // to {0, 0, 8, 8}.
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersect(const PixelBox& o) const {
  PixelBox b{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  // Disjoint boxes all give the default box, so empty results compare equal and have no negative
  // extent.
  return b.empty() ? PixelBox{} : b;
}

Mask::Mask(int width, int height, PixelBox box)
    : width_(width), height_(height), box_(box.intersect({0, 0, width, height})),
      value_(static_cast<size_t>(box_.width()) * static_cast<size_t>(box_.height()), 0.0f) {}

Mask& Mask::unite(const Mask& o) {
  if (o.box_.empty()) return *this;
  const PixelBox grown = box_.unite(o.box_);
  // Storage has to grow before the maximum is taken, since `ref` is valid only inside the box.
  if (grown != box_) {
    Mask bigger(width_, height_, grown);
    for (int y = box_.y0; y < box_.y1; ++y)
      for (int x = box_.x0; x < box_.x1; ++x) bigger.ref(x, y) = ref(x, y);
    *this = std::move(bigger);
  }
  for (int y = o.box_.y0; y < o.box_.y1; ++y)
    for (int x = o.box_.x0; x < o.box_.x1; ++x) ref(x, y) = std::max(ref(x, y), o.at(x, y));
  return *this;
}

Mask& Mask::intersect(const Mask& o) {
  // Outside the overlap one factor is 0, so the product needs no storage there.
  Mask kept(width_, height_, box_.intersect(o.box_));
  for (int y = kept.box_.y0; y < kept.box_.y1; ++y)
    for (int x = kept.box_.x0; x < kept.box_.x1; ++x) kept.ref(x, y) = ref(x, y) * o.at(x, y);
  *this = std::move(kept);
  return *this;
}

Mask& Mask::subtract(const Mask& o) {
  // Outside the overlap `o` is 0 and the values stay as they are.
  const PixelBox both = box_.intersect(o.box_);
  for (int y = both.y0; y < both.y1; ++y)
    for (int x = both.x0; x < both.x1; ++x) ref(x, y) *= 1.0f - o.at(x, y);
  return *this;
}

Mask& Mask::scale(float k) {
  for (auto& v : value_) v = std::clamp(v * k, 0.0f, 1.0f);
  return *this;
}

// Samples each pixel row at the centres of its sub-rows, finds where the edges cross, and adds the
// exact horizontal length of every inside span. Contours are treated as closed whatever their
// `closed` flag says.
Mask fillMask(const Path& path, int width, int height, FillRule rule) {
  struct Edge {
    Vec2 a, b;
    int dir;
  };
  std::vector<Edge> edges;
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (auto& c : path.contours) {
    if (c.points.size() < 3) continue;
    for (size_t i = 0; i < c.points.size(); ++i) {
      Vec2 a = c.points[i], b = c.points[(i + 1) % c.points.size()];
      minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
      // A horizontal edge has no single crossing with a sub-row and would cause a division by zero
      // below.
      if (a.y == b.y) continue;
      // Edges are stored with the smaller y first, and `dir` remembers which way they ran for the
      // winding count.
      edges.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
      minY = std::min(minY, std::min(a.y, b.y));
      maxY = std::max(maxY, std::max(a.y, b.y));
    }
  }
  if (edges.empty()) return Mask(width, height);
  Mask mask(width, height,
            {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
             static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1});
  const PixelBox box = mask.box();
  std::vector<std::pair<float, int>> xs;
  // Per row: `acc` takes the partly covered pixels at the ends of each span, `run` the fully
  // covered ones between them as a difference (+w where they start, -w after they end).
  std::vector<float> acc(static_cast<size_t>(width) + 2), run(static_cast<size_t>(width) + 2);
  const float w = 1.0f / kSubRows;
  for (int y = box.y0; y < box.y1; ++y) {
    std::fill(acc.begin() + box.x0, acc.begin() + box.x1 + 1, 0.0f);
    std::fill(run.begin() + box.x0, run.begin() + box.x1 + 1, 0.0f);
    for (int s = 0; s < kSubRows; ++s) {
      float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * w;
      xs.clear();
      // The y range includes the upper end and excludes the lower, so a corner where one edge
      // continues the next is counted once rather than twice.
      for (auto& e : edges)
        if (sy >= e.a.y && sy < e.b.y)
          xs.push_back({e.a.x + (sy - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x), e.dir});
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // The count after crossing i holds up to crossing i + 1, so it decides whether that span
        // is inside.
        winding += xs[i].second;
        bool inside = rule == FillRule::nonZero ? winding != 0 : (winding & 1) != 0;
        if (!inside) continue;
        // Clamping can move a span's end to x = width, one past the last pixel; the spare entries
        // in `acc` and `run` take those writes.
        float xa = std::clamp(xs[i].first, 0.0f, static_cast<float>(width));
        float xb = std::clamp(xs[i + 1].first, 0.0f, static_cast<float>(width));
        if (xb <= xa) continue;
        int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        if (ia == ib) {
          acc[static_cast<size_t>(ia)] += (xb - xa) * w;
          continue;
        }
        // A span from 2.25 to 5.5 adds 0.75 w to pixel 2, w to pixels 3 and 4 through `run`, and
        // 0.5 w to pixel 5: 3.25 w in total.
        acc[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - xa) * w;
        run[static_cast<size_t>(ia + 1)] += w;
        run[static_cast<size_t>(ib)] -= w;
        acc[static_cast<size_t>(ib)] += (xb - static_cast<float>(ib)) * w;
      }
    }
    // The running total of `run` turns its start and end marks back into full coverage for the
    // pixels between them.
    float covered = 0;
    for (int x = box.x0; x < box.x1; ++x) {
      covered += run[static_cast<size_t>(x)];
      mask.ref(x, y) = std::clamp(acc[static_cast<size_t>(x)] + covered, 0.0f, 1.0f);
    }
  }
  return mask;
}

Mask strokeMask(const Path& path, float strokeWidth, int width, int height) {
  const float half = strokeWidth / 2;
  struct Segment {
    Vec2 a, b;
    PixelBox box;
  };
  std::vector<Segment> segments;
  PixelBox all;
  const PixelBox picture{0, 0, width, height};
  for (auto& c : path.contours) {
    size_t n = c.points.size();
    if (n == 0) continue;
    // Two points marked closed would only retrace the same line, so they count as open. A single
    // point still gives one segment of zero length, which draws a round dot.
    size_t count = c.closed && n > 2 ? n : n - 1;
    for (size_t i = 0; i < std::max<size_t>(count, 1); ++i) {
      Vec2 a = c.points[i], b = c.points[n == 1 ? 0 : (i + 1) % n];
      // The margin of half + 1 contains the soft edge, which reaches zero at half + 0.5 from the
      // line.
      PixelBox box = PixelBox{static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)),
                              static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)),
                              static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)) + 1,
                              static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)) + 1}
                         .intersect(picture);
      if (box.empty()) continue;
      segments.push_back({a, b, box});
      all = all.unite(box);
    }
  }
  Mask mask(width, height, all);
  for (const Segment& s : segments)
    for (int y = s.box.y0; y < s.box.y1; ++y)
      for (int x = s.box.x0; x < s.box.x1; ++x) {
        float d = distanceToSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, s.a, s.b);
        float& m = mask.ref(x, y);
        // Coverage falls from 1 to 0 over one pixel around the edge: for a width of 2 it is 1 at
        // distance 0.5, 0.5 at 1 and 0 at 1.5. Taking the maximum keeps overlapping segments from
        // adding up at the joins.
        m = std::max(m, std::clamp(half - d + 0.5f, 0.0f, 1.0f));
      }
  return mask;
}

Mask blurred(const Mask& mask, int radius) {
  if (radius <= 0 || mask.box().empty()) return mask;
  // Three box passes spread the coverage by up to three radii; only that neighbourhood of the
  // mask's box is blurred.
  const int spread = 3 * radius;
  const PixelBox b = mask.box();
  // The constructor clips the widened box, so blur that would fall beyond the picture is dropped.
  Mask out(mask.width(), mask.height(), {b.x0 - spread, b.y0 - spread, b.x1 + spread, b.y1 + spread});
  const PixelBox o = out.box();
  const int w = o.width(), h = o.height();
  std::vector<float> region(static_cast<size_t>(w) * static_cast<size_t>(h)), t;
  // `at` gives 0 outside the source box, which fills the added border.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) region[static_cast<size_t>(y) * w + x] = mask.at(o.x0 + x, o.y0 + y);
  for (int pass = 0; pass < 3; ++pass) boxBlurRows(region, w, h, radius);
  // After transposing, rows are h long and there are w of them, hence the swapped sizes in the
  // column passes and on the way back.
  transpose(region, t, w, h);
  for (int pass = 0; pass < 3; ++pass) boxBlurRows(t, h, w, radius);
  transpose(t, region, h, w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.ref(o.x0 + x, o.y0 + y) = region[static_cast<size_t>(y) * w + x];
  return out;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::clear(Color c) {
  // Replaces the pixels instead of blending, with colour already multiplied by alpha as `blend`
  // expects.
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

namespace {

// Coverage scales the alpha of `c`. Opaque colour at m = 0.5 over a pixel of alpha 0.5 gives 0.5 +
// 0.5 * 0.5 = 0.75.
void blend(float* p, Color c, float m) {
  const float a = c.a * m;
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

}  // namespace

void Canvas::paint(const Mask& mask, Color c) {
  // The mask may have been made for a picture of another size, so its box is clipped to the
  // canvas.
  const PixelBox b = mask.box().intersect({0, 0, width_, height_});
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (float m = mask.at(x, y); m > 0) blend(&px_[(static_cast<size_t>(y) * width_ + x) * 4], c, m);
}

void Canvas::paint(const Mask& mask, const std::function<Color(float, float)>& shader) {
  // The shader runs only for pixels with some coverage.
  const PixelBox b = mask.box().intersect({0, 0, width_, height_});
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (float m = mask.at(x, y); m > 0)
        blend(&px_[(static_cast<size_t>(y) * width_ + x) * 4],
              shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), m);
}

void Canvas::fill(const Path& path, Color color, FillRule rule) { paint(fillMask(path, width_, height_, rule), color); }

void Canvas::stroke(const Path& path, float strokeWidth, Color color) {
  paint(strokeMask(path, strokeWidth, width_, height_), color);
}

void Canvas::draw(const platform::ImageData& image, int ox, int oy) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const uint8_t* s = image.pixel(x, y);
      float a = s[3] / 255.0f;
      if (a <= 0) continue;
      float* p = &px_[(static_cast<size_t>(ty) * width_ + tx) * 4];
      // The source colour is straight, so it is multiplied by its own alpha here; the canvas value
      // already is.
      for (int k = 0; k < 3; ++k) p[k] = s[k] / 255.0f * a + p[k] * (1 - a);
      p[3] = a + p[3] * (1 - a);
    }
}

platform::ImageData Canvas::toImage() const {
  platform::ImageData img(width_, height_);
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
    if (a <= 0) continue;  // the picture starts transparent black
    for (int k = 0; k < 3; ++k) {
      // Undoes the premultiplication; fully transparent pixels were skipped above, so `a` is not
      // zero.
      float v = px_[i + static_cast<size_t>(k)] / a;
      img.rgba[i + static_cast<size_t>(k)] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    }
    img.rgba[i + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
  }
  return img;
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace screens::art
