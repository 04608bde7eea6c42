// Triangle rasterising with barycentric interpolation of world position and normal.
#include "screens_art/soft_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/object.h"
#include "platform/scene3d.h"

namespace screens::art::testing {

using platform::Vec3;

// Draws the meshes under `root` into a sample grid three times the requested size each way, then
// averages each 3x3 block of samples into one RGBA pixel. Vertices go from model to world to grid
// coordinates once per mesh, and triangles are then filled and lit sample by sample. The depth,
// colour and coverage arrays are shared by all the meshes, so the nearest surface wins whatever
// the drawing order, and the averaging must wait until the last mesh is done.
platform::ImageData SoftRenderer::render(platform::GameObject& root, const platform::Camera& camera, int width,
                                         int height) {
  constexpr int kSamples = 3;
  const int w = width * kSamples, h = height * kSamples;
  std::vector<float> depth(static_cast<size_t>(w) * h, std::numeric_limits<float>::infinity());
  std::vector<Vec3> colour(static_cast<size_t>(w) * h);
  std::vector<uint8_t> covered(static_cast<size_t>(w) * h, 0);

  // The window's pass lights with the first light only.
  std::vector<platform::Light*> lights;
  root.getComponentsInChildren(lights);
  if (lights.size() > 1) lights.resize(1);
  std::vector<platform::MeshRenderer*> meshes;
  root.getComponentsInChildren(meshes);
  const platform::Mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
  const Vec3 eye = camera.node().worldPosition();

  for (auto* mr : meshes) {
    if (!mr->mesh || !mr->material) continue;
    const auto& mesh = *mr->mesh;
    const auto& mat = *mr->material;
    platform::Mat4 model = mr->node().worldMatrix();
    // The inverse transpose keeps normals perpendicular to the surface when the model is scaled
    // unevenly.
    platform::Mat3 normalMat = glm::transpose(glm::inverse(platform::Mat3(model)));
    std::vector<Vec3> world(mesh.positions.size()), normal(mesh.positions.size()), screen(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      world[i] = Vec3(model * glm::vec4(mesh.positions[i], 1));
      // Reads `normals` by position index, so a mesh needs a normal for each position.
      normal[i] = glm::normalize(normalMat * mesh.normals[i]);
      glm::vec4 c = viewProj * glm::vec4(world[i], 1);
      // Maps -1..1 to the grid and flips y: with w = h = 300, (0.5, 0.5) lands at (225, 75).
      screen[i] = {(c.x / c.w * 0.5f + 0.5f) * w, (0.5f - c.y / c.w * 0.5f) * h, c.z / c.w};
    }
    // An incomplete last triple is dropped: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
      Vec3 a = screen[ia], b = screen[ib], c = screen[ic];
      float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      // Zero area is dropped too, which keeps the divisions by `area` below defined.
      if (area >= 0) continue;  // back face (rows grow downwards, so front faces have negative area)
      int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
      int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          // Inside the triangle the sub-area and `area` are both negative, so the weight comes out
          // positive.
          float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
          float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
          float wc = 1 - wa - wb;
          if (wa < 0 || wb < 0 || wc < 0) continue;
          float z = wa * a.z + wb * b.z + wc * c.z;
          size_t i = static_cast<size_t>(y) * w + x;
          // On equal depth the surface drawn first stays.
          if (z >= depth[i]) continue;
          depth[i] = z;
          Vec3 p = wa * world[ia] + wb * world[ib] + wc * world[ic];
          Vec3 n = glm::normalize(wa * normal[ia] + wb * normal[ib] + wc * normal[ic]);
          Vec3 v = glm::normalize(eye - p);
          Vec3 base{mat.baseColor.r, mat.baseColor.g, mat.baseColor.b};
          Vec3 lit{0, 0, 0};
          for (auto* l : lights) {
            Vec3 toLight = -glm::normalize(l->direction);
            Vec3 lc = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
            float diffuse = std::max(0.0f, glm::dot(n, toLight));
            lit += base * l->ambient + base * lc * diffuse;
            // Without this test a side turned away from the light could still get a highlight, as
            // the half vector may face it.
            if (diffuse > 0)
              lit += lc * mat.specular * std::pow(std::max(0.0f, glm::dot(n, glm::normalize(toLight + v))), mat.shininess);
          }
          // Keeps the averaged channels within 0..255 when they become bytes.
          colour[i] = glm::clamp(lit, Vec3(0), Vec3(1));
          covered[i] = 1;
        }
    }
  }
  platform::ImageData out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Vec3 sum{0, 0, 0};
      int n = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          size_t i = static_cast<size_t>(y * kSamples + sy) * w + (x * kSamples + sx);
          // Only covered samples are averaged, so outlines don't darken; alpha carries the
          // coverage instead, 4 of 9 samples giving 113.
          if (covered[i]) {
            sum += colour[i];
            ++n;
          }
        }
      uint8_t* p = out.pixel(x, y);
      if (n == 0) continue;
      sum /= static_cast<float>(n);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(sum[k] * 255));
      p[3] = static_cast<uint8_t>(std::lround(255.0f * n / (kSamples * kSamples)));
    }
  return out;
}

}  // namespace screens::art::testing
