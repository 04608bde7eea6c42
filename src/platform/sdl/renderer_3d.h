// The perspective pass: meshes with a lit material (one directional light, Blinn-Phong, per
// pixel or per vertex as the material asks), seen by one camera, depth tested, into the camera's
// viewport. Plain-colour images of world-space
// canvases are drawn on their planes after the meshes, blended. Drawn before the screen-space
// canvases. Also renders subtrees for sprites.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/scene3d.h"

namespace platform::sdl {

class Renderer3D {
 public:
  // In drawing order among opaque items.
  enum class Shading : uint8_t { perPixel, perVertex, unlit };
  struct Item {
    GLuint vao = 0;
    GLsizei indexCount = 0;
    uint64_t meshSerial = 0;
    Mat4 model{1.0f};
    Color color;
    float specular = 0, shininess = 1;
    Shading shading = Shading::perPixel;
    bool translucent = false;  // drawn after the opaque items, blended, without depth writes
    bool operator==(const Item&) const = default;
  };
  struct View {
    bool active = false;  // a camera was found
    Rect viewport{0, 0, 1, 1};  // shares of the target, lower-left origin
    Mat4 view{1.0f}, projection{1.0f};
    Color clearColor = Color::black();
    Vec3 lightDirection{0, -1, 0};
    Color lightColor = Color::white();
    float lightIntensity = 1, ambient = 0.25f;
    std::vector<Item> items;
    bool operator==(const View&) const = default;
  };

  Renderer3D() = default;
  ~Renderer3D();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;
  // Builds the per-pixel mesh program now (the window builds each program on the first mesh
  // that needs it).
  bool ensureProgram();

  // The open scene as its first active camera sees it (aspect from the screen).
  void collect(GameObject& sceneRoot, GameObject& kept);
  // A subtree as `camera` sees it at this aspect (offscreen pictures).
  View collectUnder(GameObject& root, const Camera& camera, float aspect);
  const View& current() const { return current_; }
  bool changed() const { return current_ != drawn_; }
  // Clears colour and depth to the view's clear colour (`clearAlpha` for its alpha) and draws.
  void draw(const View& view, int width, int height, float clearAlpha = 1.0f);
  // Draws the current view and remembers it as drawn; with no camera only clears to black.
  void drawCurrent(int width, int height);
  // Frees the GPU copies of meshes that no longer exist.
  void collectGarbage();

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t serial = 0;
    bool seeThrough = false;  // some vertex alpha under 1
  };
  const GpuMesh* upload(const MeshHandle& mesh);
  void addMesh(GameObject& object, View& view);
  void addItems(GameObject& object, View& view);
  // The plain-colour images of world-space canvases, as translucent quads on their planes.
  void addWorldCanvases(GameObject& root, View& view);
  void addWorldImages(GameObject& object, const Mat4& unitsToWorld, View& view);
  struct Program {
    GLuint id = 0;
    bool failed = false;
    GLint model = -1, viewProjection = -1, normal = -1, color = -1, lightDirection = -1, lightColor = -1,
          ambient = -1, specular = -1, shininess = -1, camera = -1;
  };
  // What a frame sets once on each program it uses.
  struct FrameUniforms {
    Mat4 viewProjection{1.0f};
    Vec3 camera{0, 0, 0};
    unsigned set = 0;  // a bit per shading whose program has them
    const Program* current = nullptr;
  };
  const Program* program(Shading shading);
  void useProgram(Shading shading, const View& view, FrameUniforms& frame);
  static std::vector<const Item*> drawOrder(const View& view, bool translucent);
  void drawItems(const View& view, FrameUniforms& frame, const std::vector<const Item*>& items);

  std::array<Program, 3> programs_{};
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  View current_, drawn_;
  uint64_t nextSerial_ = 1;
  MeshHandle quad_;  // the unit square of world-space canvas images
};

}  // namespace platform::sdl
