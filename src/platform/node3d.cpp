/*
 * Composes a node's matrices from position, rotation and scale on each request; nothing is cached,
 * so setters have nothing to invalidate.
 */
#include "platform/node3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object.h"

namespace platform {

void Node3D::setLocalEulerDegrees(Vec3 degrees) { rotation_ = Quat(glm::radians(degrees)); }

Vec3 Node3D::localEulerDegrees() const { return glm::degrees(glm::eulerAngles(rotation_)); }

void Node3D::rotate(Vec3 axis, float degrees) {
  // The turn multiplies from the left, so it applies after the existing rotation. The axis must
  // not be zero, since it is normalized.
  rotation_ = glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation_;
}

void Node3D::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Point (1,0,0), position (2,0,0), 90 degrees about +z: offset (1,0,0) becomes (0,1,0), giving
  // (1,1,0).
  position_ = point + turn * (position_ - point);
  rotation_ = turn * rotation_;
}

Mat4 Node3D::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), position_) * glm::mat4_cast(rotation_);
  return glm::scale(m, scale_);
}

Mat4 Node3D::worldMatrix() const {
  Mat4 m = localMatrix();
  for (GameObject* p = owner_->parent(); p; p = p->parent()) m = p->node().localMatrix() * m;
  return m;
}

Vec3 Node3D::worldPosition() const { return Vec3(worldMatrix()[3]); }

}  // namespace platform
