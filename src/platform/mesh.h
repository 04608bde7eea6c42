// Meshes and materials as data. The window backend uploads a mesh once and draws it lit; the
// headless backend keeps only the handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;     // one per position
  std::vector<uint32_t> indices; // triangles, counter-clockwise seen from outside
  std::vector<float> alphas;     // none, or one per position: scales the material's alpha
};

struct Material {
  std::string name;
  Color baseColor = Color::white();
  float specular = 0.2f;   // 0..1
  float shininess = 32.0f;
  bool unlit = false;
  // Lit at the vertices and blended across each triangle: for large flat surfaces, whose light
  // barely changes across a face, at a fraction of the software renderer's cost per pixel.
  bool perVertexLight = false;
};

using MeshHandle = std::shared_ptr<const Mesh>;
using MaterialHandle = std::shared_ptr<Material>;

}  // namespace platform
