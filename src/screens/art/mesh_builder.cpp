// Triangle soup to indexed mesh with crease-aware smooth normals.
#include "screens/art/mesh_builder.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace screens::art {

namespace {

// Collects loose triangles from the shape methods, three corners each in corners_, and turns them
// into an indexed mesh in build. The curved shapes place their points through onRing, and the
// shapes made here pass through quad to triangle, which drops those without area. build then finds
// the faces that share a position, averages the normals of those within the crease angle, and
// merges corners whose position and normal both agree. Shapes are only added side by side, never
// cut against one another, so their order changes the numbering and not the surface.
constexpr float kPi = 3.14159265f;

// A point on a grid of `quantum`, packed into 64 bits (21 bits an axis: +-1e6 steps, far beyond a
// model measured in 1e-4 units).
using Key = uint64_t;

// Rounds each axis to its nearest step and adds 2^20 so that negative steps stay positive under
// the mask: -0.0003 at a quantum of 1e-4 is step -3, stored as 1048573.
Key keyOf(Vec3 p, float quantum) {
  auto axis = [quantum](float v) {
    return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / quantum + 0.5f)) + (1 << 20)) & 0x1FFFFF;
  };
  return axis(p.x) | axis(p.y) << 21 | axis(p.z) << 42;
}

// The standard library has no hash for a pair. The map still compares whole pairs, so a collision
// costs time but never merges two vertices.
struct PairHash {
  size_t operator()(const std::pair<Key, Key>& k) const { return std::hash<Key>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
};

// The minus on z makes angles grow counter-clockwise seen from above: 90 degrees lies at -z. The
// winding in lathe and ringBlock depends on it.
Vec3 onRing(float r, float y, float degrees) {
  float a = degrees * kPi / 180.0f;
  return {r * std::cos(a), y, -r * std::sin(a)};
}

}  // namespace

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
  // The cross product's length is twice the area. Dropping slivers here keeps build from
  // normalizing a zero vector.
  if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) return;
  corners_.insert(corners_.end(), {a, b, c});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void MeshBuilder::lathe(const std::vector<Vec2>& profile, int segments) {
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      float a0 = 360.0f * static_cast<float>(j) / segments, a1 = 360.0f * static_cast<float>(j + 1) / segments;
      // Where a point lies on the axis two corners of the quad coincide, and triangle keeps just
      // the other half. A stretch of profile that runs downwards, as inside a hollow, faces the
      // axis instead.
      Vec2 p = profile[i], q = profile[i + 1];
      // Angles grow counter-clockwise seen from above, so bottom-then-top ordering faces outwards.
      quad(onRing(p.x, p.y, a0), onRing(p.x, p.y, a1), onRing(q.x, q.y, a1), onRing(q.x, q.y, a0));
    }
  }
}

void MeshBuilder::box(Vec3 lo, Vec3 hi) {
  Vec3 v[8];
  // Bits 0, 1 and 2 of the index choose the high x, y and z, so v[6] is low x, high y, high z.
  for (int i = 0; i < 8; ++i) v[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  quad(v[0], v[4], v[6], v[2]);  // -x
  quad(v[1], v[3], v[7], v[5]);  // +x
  quad(v[0], v[1], v[5], v[4]);  // -y
  quad(v[2], v[6], v[7], v[3]);  // +y
  quad(v[0], v[2], v[3], v[1]);  // -z
  quad(v[4], v[5], v[7], v[6]);  // +z
}

void MeshBuilder::sphere(Vec3 c, float radius, int segments, int rings) {
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    float a = -kPi / 2 + kPi * static_cast<float>(i) / rings;
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  // The cosine at the poles is tiny but not exactly 0 in floats; exact zeros close the ball in a
  // point.
  profile.front().x = profile.back().x = 0;
  MeshBuilder local;
  local.lathe(profile, segments);
  for (auto& p : local.corners_) corners_.push_back(p + c);
}

void MeshBuilder::ringBlock(float r0, float r1, float y0, float y1, float a0, float a1, int steps) {
  for (int s = 0; s < steps; ++s) {
    float b0 = a0 + (a1 - a0) * static_cast<float>(s) / steps, b1 = a0 + (a1 - a0) * static_cast<float>(s + 1) / steps;
    quad(onRing(r1, y0, b0), onRing(r1, y0, b1), onRing(r1, y1, b1), onRing(r1, y1, b0));  // outer wall
    quad(onRing(r0, y0, b1), onRing(r0, y0, b0), onRing(r0, y1, b0), onRing(r0, y1, b1));  // inner wall
    quad(onRing(r0, y1, b0), onRing(r1, y1, b0), onRing(r1, y1, b1), onRing(r0, y1, b1));  // top
    quad(onRing(r0, y0, b1), onRing(r1, y0, b1), onRing(r1, y0, b0), onRing(r0, y0, b0));  // bottom
  }
  quad(onRing(r1, y0, a0), onRing(r1, y1, a0), onRing(r0, y1, a0), onRing(r0, y0, a0));  // end faces
  quad(onRing(r0, y0, a1), onRing(r0, y1, a1), onRing(r1, y1, a1), onRing(r1, y0, a1));
}

platform::Mesh MeshBuilder::build(std::string name, float creaseDegrees) const {
  constexpr float kQuantum = 1e-4f;
  const size_t triangles = corners_.size() / 3;
  std::vector<Vec3> faceNormal(triangles), faceUnit(triangles);
  std::unordered_map<Key, std::vector<size_t>> byPosition;  // position -> triangles touching it
  for (size_t t = 0; t < triangles; ++t) {
    // Left unnormalized, so that larger faces weigh more in the average.
    faceNormal[t] = glm::cross(corners_[3 * t + 1] - corners_[3 * t], corners_[3 * t + 2] - corners_[3 * t]);
    faceUnit[t] = glm::normalize(faceNormal[t]);
    for (int k = 0; k < 3; ++k) byPosition[keyOf(corners_[3 * t + k], kQuantum)].push_back(t);
  }
  const float cosCrease = std::cos(creaseDegrees * kPi / 180.0f);
  platform::Mesh mesh;
  mesh.name = std::move(name);
  std::unordered_map<std::pair<Key, Key>, uint32_t, PairHash> vertexOf;
  for (size_t i = 0; i < corners_.size(); ++i) {
    size_t t = i / 3;
    Key pk = keyOf(corners_[i], kQuantum);
    Vec3 n{0, 0, 0};
    // The test is against this corner's own face, so one position can get several normals. At 38
    // degrees a box's faces stay apart, which gives 24 vertices for its 36 indices.
    for (size_t other : byPosition[pk])
      if (glm::dot(faceUnit[t], faceUnit[other]) >= cosCrease) n += faceNormal[other];
    n = glm::length(n) > 0 ? glm::normalize(n) : faceUnit[t];
    auto key = std::make_pair(pk, keyOf(n, 1e-3f));
    auto [it, inserted] = vertexOf.try_emplace(key, static_cast<uint32_t>(mesh.positions.size()));
    if (inserted) {
      mesh.positions.push_back(corners_[i]);
      mesh.normals.push_back(n);
    }
    mesh.indices.push_back(it->second);
  }
  return mesh;
}

}  // namespace screens::art
