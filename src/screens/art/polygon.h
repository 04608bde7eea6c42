// Plane geometry shared by the drawings and the meshes: inside tests and distances for closed
// polygons given as their corners, and thinning a polyline.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace screens::art {

// Even-odd inside test.
inline bool insidePolygon(platform::Vec2 p, const std::vector<platform::Vec2>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    platform::Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

inline float distanceToSegment(platform::Vec2 p, platform::Vec2 a, platform::Vec2 b) {
  platform::Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Distance to the nearest edge of the closed polygon.
inline float distanceToOutline(platform::Vec2 p, const std::vector<platform::Vec2>& poly) {
  float best = 1e30f;
  for (size_t i = 0; i < poly.size(); ++i) best = std::min(best, distanceToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
  return best;
}

// The polyline with the points left out that lie within `tolerance` of the line through their
// neighbours that are kept (Douglas-Peucker); the ends always stay.
inline std::vector<platform::Vec2> simplified(const std::vector<platform::Vec2>& line, float tolerance) {
  if (line.size() < 3 || tolerance <= 0) return line;
  std::vector<bool> keep(line.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> spans{{0, line.size() - 1}};
  while (!spans.empty()) {
    const auto [from, to] = spans.back();
    spans.pop_back();
    float farthest = 0;
    size_t at = from;
    for (size_t i = from + 1; i < to; ++i)
      if (const float d = distanceToSegment(line[i], line[from], line[to]); d > farthest) farthest = d, at = i;
    if (farthest <= tolerance) continue;
    keep[at] = true;
    spans.push_back({from, at});
    spans.push_back({at, to});
  }
  std::vector<platform::Vec2> out;
  for (size_t i = 0; i < line.size(); ++i)
    if (keep[i]) out.push_back(line[i]);
  return out;
}

}  // namespace screens::art
