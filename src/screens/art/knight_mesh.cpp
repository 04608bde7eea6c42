// The knight: a horse head inflated from its side outline, so that it is round in every
// direction like a carved head rather than a cut-out slab; eyes; on the round pedestal the other
// pieces share. The two sides are height fields over one Delaunay triangulation of the outline's
// inside, joined along the outline where their height falls to zero.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "screens/art/mesh_builder.h"
#include "screens/art/piece_meshes.h"
#include "screens/art/piece_profiles.h"
#include "screens/art/polygon.h"

namespace screens::art {

namespace {

constexpr float kRoundRadius = 0.16f;    // how far in from the outline the head reaches full thickness
// Rings of points at these distances inside the outline sample the rounding evenly, so the
// silhouette of the rounded edge stays smooth.
constexpr float kRingDistances[] = {0.02f, 0.05f, 0.09f};

struct Triangle {
  size_t a, b, c;
};

// Spacing of the points along the outline, and of the grid of points further in.
struct Spacing {
  float boundary, interior;
};

// The outline with no edge longer than the boundary spacing.
std::vector<Vec2> densified(const std::vector<Vec2>& outline, float step) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / step)));
    for (int s = 0; s < pieces; ++s) out.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(pieces)));
  }
  return out;
}

float nearestDistance(Vec2 p, const std::vector<Vec2>& points) {
  float best = 1e9f;
  for (Vec2 q : points) best = std::min(best, glm::length(p - q));
  return best;
}

// Rings along the outline at kRingDistances, then a triangular grid further in; points that
// would crowd others (in the ear, at sharp corners) are left out.
std::vector<Vec2> interiorPoints(const std::vector<Vec2>& outline, const std::vector<Vec2>& boundary, Spacing step) {
  std::vector<Vec2> out;
  const size_t n = boundary.size();
  for (float d : kRingDistances)
    for (size_t i = 0; i < n; ++i) {
      Vec2 along = boundary[(i + 1) % n] - boundary[(i + n - 1) % n];
      Vec2 inward = glm::normalize(Vec2{-along.y, along.x});  // left of a counter-clockwise outline
      Vec2 p = boundary[i] + inward * d;
      if (!insidePolygon(p, outline) || distanceToOutline(p, outline) < 0.75f * d) continue;
      if (nearestDistance(p, out) < 0.6f * step.boundary) continue;
      out.push_back(p);
    }
  Vec2 lo{1e9f}, hi{-1e9f};
  for (Vec2 p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const float rowStep = step.interior * 0.8660254f, clear = kRingDistances[2] + 0.5f * step.interior;
  int row = 0;
  for (float y = lo.y + rowStep / 2; y < hi.y; y += rowStep, ++row)
    for (float x = lo.x + (row % 2 ? step.interior / 2 : 0); x < hi.x; x += step.interior) {
      Vec2 p{x, y};
      if (insidePolygon(p, outline) && distanceToOutline(p, outline) > clear && nearestDistance(p, out) > 0.5f * step.interior)
        out.push_back(p);
    }
  return out;
}

// Bowyer-Watson with the points taken from left to right: a triangle whose circumcircle lies
// wholly left of the current point can take no later point and is set aside as finished.
// Returns counter-clockwise triangles over all points (the super triangle's are removed).
std::vector<Triangle> delaunay(const std::vector<Vec2>& input) {
  struct Live {
    Triangle t;
    double cx, cy, r2;
  };
  std::vector<Vec2> pts = input;
  const size_t n = pts.size();
  pts.push_back({-100, -100});
  pts.push_back({100, -100});
  pts.push_back({0, 100});
  auto live = [&](Triangle t) {
    const double ax = pts[t.a].x, ay = pts[t.a].y, bx = pts[t.b].x - ax, by = pts[t.b].y - ay;
    const double cx = pts[t.c].x - ax, cy = pts[t.c].y - ay, d = 2 * (bx * cy - by * cx);
    const double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
    const double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
    return Live{t, ax + ux, ay + uy, ux * ux + uy * uy};
  };
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pts[a].x < pts[b].x; });
  std::vector<Live> active = {live({n, n + 1, n + 2})}, next;
  std::vector<Triangle> done;
  std::vector<std::pair<size_t, size_t>> edges;
  for (size_t i : order) {
    const double px = pts[i].x, py = pts[i].y;
    edges.clear();
    next.clear();
    for (const Live& l : active) {
      const double dx = px - l.cx, dy = py - l.cy;
      if (dx > 0 && dx * dx > l.r2) {
        done.push_back(l.t);
      } else if (dx * dx + dy * dy < l.r2) {
        edges.insert(edges.end(), {{l.t.a, l.t.b}, {l.t.b, l.t.c}, {l.t.c, l.t.a}});
      } else {
        next.push_back(l);
      }
    }
    // The cavity's border: edges that belong to one removed triangle only.
    for (auto [u, v] : edges)
      if (std::none_of(edges.begin(), edges.end(), [&](auto e) { return e.first == v && e.second == u; }))
        next.push_back(live({u, v, i}));
    std::swap(active, next);
  }
  for (const Live& l : active) done.push_back(l.t);
  std::erase_if(done, [n](const Triangle& t) { return t.a >= n || t.b >= n || t.c >= n; });
  return done;
}

// Points on the border of the kept triangles: where the two sides meet.
std::vector<bool> borderPoints(const std::vector<Triangle>& tris, size_t count) {
  std::set<std::pair<size_t, size_t>> directed;
  for (const Triangle& t : tris) directed.insert({{t.a, t.b}, {t.b, t.c}, {t.c, t.a}});
  std::vector<bool> border(count, false);
  for (auto [u, v] : directed)
    if (!directed.count({v, u})) border[u] = border[v] = true;
  return border;
}

// Half the thickness at a point: the head's own thickness, rounded off towards the outline.
float sideHeight(Vec2 p, float distance) {
  float t = 1 - std::min(distance / kRoundRadius, 1.0f);
  return knightHalfThickness(p) * std::sqrt(std::max(0.0f, 1 - t * t));
}

void addHead(MeshBuilder& b, Spacing step) {
  const std::vector<Vec2> outline = knightOutline();
  std::vector<Vec2> pts = densified(outline, step.boundary);
  const std::vector<Vec2> inner = interiorPoints(outline, pts, step);
  pts.insert(pts.end(), inner.begin(), inner.end());
  std::vector<Triangle> tris = delaunay(pts);
  std::erase_if(tris, [&](const Triangle& t) { return !insidePolygon((pts[t.a] + pts[t.b] + pts[t.c]) / 3.0f, outline); });
  const std::vector<bool> border = borderPoints(tris, pts.size());
  std::vector<float> z(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) z[i] = border[i] ? 0.0f : sideHeight(pts[i], distanceToOutline(pts[i], outline));
  auto front = [&](size_t i) { return Vec3{pts[i].x, pts[i].y, z[i]}; };
  auto back = [&](size_t i) { return Vec3{pts[i].x, pts[i].y, -z[i]}; };
  for (const Triangle& t : tris) {
    b.triangle(front(t.a), front(t.b), front(t.c));
    b.triangle(back(t.a), back(t.c), back(t.b));
  }
}

}  // namespace

platform::Mesh buildKnightMesh(const MeshDetail& detail) {
  MeshBuilder b;
  b.lathe(latheProfile(knightPedestal(), detail), detail.segments);
  addHead(b, {detail.knightStep, 2 * detail.knightStep});
  // Eyes, half sunk into each side.
  const float eyeZ = sideHeight(kKnightEye, distanceToOutline(kKnightEye, knightOutline())) - 0.02f;
  const int rings = detail.ornamentSegments * 3 / 5;
  b.sphere({kKnightEye.x, kKnightEye.y, eyeZ}, kKnightEyeRadius, detail.ornamentSegments, rings);
  b.sphere({kKnightEye.x, kKnightEye.y, -eyeZ}, kKnightEyeRadius, detail.ornamentSegments, rings);
  return b.build("knight", 38);
}

}  // namespace screens::art
