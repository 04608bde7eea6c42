/*
 * Converts between world space, the camera's viewport and screen pixels. Everything starts from
 * pixelViewport, so a change of screen size shows in the next call.
 */
#include "platform/scene3d.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/screen.h"

namespace platform {

Rect Camera::pixelViewport() const {
  const Vec2 s = screen::size();
  return {viewport.x * s.x, viewport.y * s.y, viewport.width * s.x, viewport.height * s.y};
}

float Camera::effectiveAspect() const {
  // A set aspect wins. Otherwise the left half of a 1920x1080 screen gives 960 / 1080, about 0.89.
  if (aspect > 0) return aspect;
  const Rect r = pixelViewport();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec2 Camera::ndcToScreen(Vec2 ndc) const {
  const Rect r = pixelViewport();
  return {r.x + (ndc.x + 1) * 0.5f * r.width, r.y + (ndc.y + 1) * 0.5f * r.height};
}

Mat4 Camera::viewMatrix() const { return glm::inverse(node().worldMatrix()); }

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfViewDegrees), effectiveAspect(), nearPlane, farPlane);
}

void Camera::screenRay(Vec2 screenPoint, Vec3& origin, Vec3& direction) const {
  const Rect r = pixelViewport();
  // A viewport without size uses its centre, avoiding a division by zero.
  Vec2 ndc{r.width > 0 ? (screenPoint.x - r.x) / r.width * 2 - 1 : 0,
           r.height > 0 ? (screenPoint.y - r.y) / r.height * 2 - 1 : 0};
  Mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
  // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane, not at the
  // camera.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  origin = Vec3(nearPoint) / nearPoint.w;
  direction = glm::normalize(Vec3(farPoint) / farPoint.w - origin);
}

}  // namespace platform
