#include "platform/scene3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/screen.h"

namespace platform {

float Camera::effectiveAspect() const {
  if (aspect > 0) return aspect;
  return static_cast<float>(screen::width()) / static_cast<float>(screen::height());
}

Mat4 Camera::viewMatrix() const { return glm::inverse(node().worldMatrix()); }

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfViewDegrees), effectiveAspect(), nearPlane, farPlane);
}

void Camera::screenRay(Vec2 screenPoint, Vec3& origin, Vec3& direction) const {
  Vec2 ndc{screenPoint.x / static_cast<float>(screen::width()) * 2 - 1,
           screenPoint.y / static_cast<float>(screen::height()) * 2 - 1};
  Mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  origin = Vec3(nearPoint) / nearPoint.w;
  direction = glm::normalize(Vec3(farPoint) / farPoint.w - origin);
}

}  // namespace platform
