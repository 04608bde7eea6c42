// Plane geometry shared by the drawings and the knight's mesh: inside tests and distances for
// closed polygons given as their corners.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/geometry.h"

namespace view::art {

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

}  // namespace view::art
