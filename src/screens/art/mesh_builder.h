// Builds meshes from triangles: surfaces of revolution, boxes, spheres, ring blocks; normals are
// averaged over faces that meet at less than a crease angle, split where they meet at more.
#pragma once

#include <string>
#include <vector>

#include "platform/mesh.h"

namespace screens::art {

using platform::Vec2;
using platform::Vec3;

class MeshBuilder {
 public:
  // Counter-clockwise seen from outside. Degenerate triangles are dropped.
  void triangle(Vec3 a, Vec3 b, Vec3 c);
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
  // Revolves a half-profile of (r, y) points, listed from the bottom of the axis upwards, about +y.
  void lathe(const std::vector<Vec2>& profile, int segments);
  void box(Vec3 min, Vec3 max);
  void sphere(Vec3 centre, float radius, int segments, int rings);
  // A block of a ring between two radii, two heights and two angles (degrees about +y).
  void ringBlock(float r0, float r1, float y0, float y1, float a0, float a1, int steps);

  size_t triangleCount() const { return corners_.size() / 3; }
  platform::Mesh build(std::string name, float creaseDegrees) const;

 private:
  std::vector<Vec3> corners_;
};

}  // namespace screens::art
