// The knight: a horse head extruded from its side outline, thicker at the neck than at the
// muzzle, with rounded edges (a quarter-round bevel in three steps, so normals blend across it),
// eyes, on the round pedestal the other pieces share.
#include <cmath>

#include "view/art/mesh_builder.h"
#include "view/art/piece_meshes.h"
#include "view/art/piece_profiles.h"

namespace view::art {

namespace {

constexpr float kBevel = 0.07f;
constexpr int kBevelSteps = 3;

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross2(b - a, p - a) > 0 && cross2(c - b, p - b) > 0 && cross2(a - c, p - c) > 0;
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<size_t> triangulate(const std::vector<Vec2>& poly) {
  std::vector<size_t> left(poly.size()), out;
  for (size_t i = 0; i < poly.size(); ++i) left[i] = i;
  size_t guard = 0;
  while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross2(b - a, c - b) <= 0) continue;  // reflex corner
      bool empty = true;
      for (size_t j : left)
        if (j != ia && j != ib && j != ic && insideTriangle(poly[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

platform::Mesh buildKnightMesh() {
  MeshBuilder b;
  b.lathe(knightPedestal(), 40);

  const std::vector<Vec2> outline = knightOutline();
  const size_t n = outline.size();
  // Outward direction at each point: the bisector of the two edge normals, lengthened at corners.
  std::vector<Vec2> push(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
    Vec2 e0 = glm::normalize(cur - prev), e1 = glm::normalize(next - cur);
    Vec2 n0{e0.y, -e0.x}, n1{e1.y, -e1.x};
    Vec2 bis = glm::normalize(n0 + n1);
    push[i] = bis / std::max(0.6f, glm::dot(bis, n0));
  }
  // Rings from the front cap's edge, round the bevel, down the wall and round the back bevel.
  std::vector<std::vector<Vec3>> rings;
  auto ring = [&](float angle, float side) {
    std::vector<Vec3> r(n);
    for (size_t i = 0; i < n; ++i) {
      float inset = kBevel * (1 - std::cos(angle));
      float h = knightHalfThickness(outline[i]);
      float z = (h - kBevel) + kBevel * std::sin(angle);
      Vec2 p = outline[i] - push[i] * inset;
      r[i] = {p.x, p.y, side * z};
    }
    return r;
  };
  const float quarter = 1.57079633f;
  for (int s = kBevelSteps; s >= 0; --s) rings.push_back(ring(quarter * static_cast<float>(s) / kBevelSteps, 1));
  for (int s = 0; s <= kBevelSteps; ++s) rings.push_back(ring(quarter * static_cast<float>(s) / kBevelSteps, -1));
  // Each band runs from a ring nearer +z to one nearer -z.
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      b.quad(rings[k + 1][i], rings[k + 1][j], rings[k][j], rings[k][i]);
    }
  // Caps on the innermost rings.
  std::vector<Vec2> capOutline(n);
  for (size_t i = 0; i < n; ++i) capOutline[i] = {rings.front()[i].x, rings.front()[i].y};
  auto tris = triangulate(capOutline);
  const auto& front = rings.front();
  const auto& back = rings.back();
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    b.triangle(front[tris[t]], front[tris[t + 1]], front[tris[t + 2]]);
    b.triangle(back[tris[t]], back[tris[t + 2]], back[tris[t + 1]]);
  }
  // Eyes, standing a little out of each side.
  float eyeZ = knightHalfThickness(kKnightEye) - 0.02f;
  b.sphere({kKnightEye.x, kKnightEye.y, eyeZ}, kKnightEyeRadius, 10, 6);
  b.sphere({kKnightEye.x, kKnightEye.y, -eyeZ}, kKnightEyeRadius, 10, 6);
  return b.build("knight", 38);
}

}  // namespace view::art
