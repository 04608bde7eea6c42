// 3D components: a mesh drawn with a material, a perspective camera, a directional light.
#pragma once

#include "platform/mesh.h"
#include "platform/object.h"

namespace platform {

class MeshRenderer : public Cloneable<MeshRenderer> {
 public:
  MeshHandle mesh;
  MaterialHandle material;
};

class Camera : public Cloneable<Camera> {
 public:
  float fieldOfViewDegrees = 60;  // vertical
  float nearPlane = 0.1f;
  float farPlane = 100.0f;
  Color clearColor = Color::rgba8(30, 30, 36);
  // Width over height of the picture; 0: the viewport's on the screen.
  float aspect = 0;
  // The part of the screen the camera draws into, as shares of its width and height from the
  // lower-left corner (the whole screen by default).
  Rect viewport{0, 0, 1, 1};
  // The viewport in pixels on the current screen.
  Rect pixelViewport() const;
  // A point in normalised device coordinates (-1..1 across the viewport) in screen pixels.
  Vec2 ndcToScreen(Vec2 ndc) const;
  float effectiveAspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // The ray through a screen point (pixels, origin lower-left): origin and unit direction.
  void screenRay(Vec2 screenPoint, Vec3& origin, Vec3& direction) const;
};

class Light : public Cloneable<Light> {
 public:
  Vec3 direction{-0.4f, -1.0f, -0.6f};  // the way the light travels, world space
  Color color = Color::white();
  float intensity = 1.0f;
  float ambient = 0.25f;
};

}  // namespace platform
