// The 3D side of an object: a transform in its parent's space. Meshes, materials, cameras and
// lights are components (scene3d.h); the window backend draws them, the headless one only keeps them.
#pragma once

#include "platform/geometry.h"

namespace platform {

class GameObject;

class Node3D {
 public:
  explicit Node3D(GameObject& owner) : owner_(&owner) {}
  Node3D(const Node3D&) = delete;
  Node3D& operator=(const Node3D&) = delete;
  void copyFrom(const Node3D& other) {
    position_ = other.position_;
    rotation_ = other.rotation_;
    scale_ = other.scale_;
  }

  Vec3 localPosition() const { return position_; }
  Quat localRotation() const { return rotation_; }
  Vec3 localScale() const { return scale_; }
  void setLocalPosition(Vec3 p) { position_ = p; }
  void setLocalRotation(Quat q) { rotation_ = q; }
  void setLocalScale(Vec3 s) { scale_ = s; }
  void setLocalEulerDegrees(Vec3 degrees);
  Vec3 localEulerDegrees() const;
  // Turns about an axis of the parent's space through this node's origin.
  void rotate(Vec3 axis, float degrees);
  // Turns about an axis through a point, both in the parent's space.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);

  Mat4 localMatrix() const;
  // Parent chain included; computed on demand.
  Mat4 worldMatrix() const;
  Vec3 worldPosition() const;

 private:
  GameObject* owner_;
  Vec3 position_{0, 0, 0};
  Quat rotation_{1, 0, 0, 0};
  Vec3 scale_{1, 1, 1};
};

}  // namespace platform
