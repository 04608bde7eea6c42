#include "screens/game/camera_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene3d.h"

namespace screens::game {

using platform::Vec3;

Vec3 fittedCameraPosition(const std::vector<Vec3>& points, Vec3 forward, float fovYDegrees, float aspect, float margin) {
  const Vec3 f = glm::normalize(forward);
  const Vec3 r = glm::normalize(glm::cross(f, Vec3(0, 1, 0)));
  const Vec3 u = glm::cross(r, f);
  const float tanV = std::tan(glm::radians(fovYDegrees) / 2) * (1 - margin);
  const float tanH = tanV * std::max(aspect, 0.01f);
  if (points.empty() || tanV <= 0) return -f;
  // Seen from a camera at -s along f from the origin and h along u: a point at (x, y, z) in the
  // camera's axes fits when |x| <= tanH (z + s) and |y - h| <= tanV (z + s).
  float s = 0;
  for (const Vec3& p : points) s = std::max(s, std::abs(glm::dot(p, r)) / tanH - glm::dot(p, f));
  auto verticalRoom = [&](float dist, float& low, float& high) {
    low = -1e30f;
    high = 1e30f;
    for (const Vec3& p : points) {
      const float y = glm::dot(p, u), reach = tanV * (glm::dot(p, f) + dist);
      low = std::max(low, y - reach);
      high = std::min(high, y + reach);
    }
    return low <= high;
  };
  float low = 0, high = 0;
  if (!verticalRoom(s, low, high)) {
    float far = std::max(1.0f, 2 * s);
    while (!verticalRoom(far, low, high)) far *= 2;
    float near = s;
    for (int i = 0; i < 40; ++i) {
      const float mid = (near + far) / 2;
      (verticalRoom(mid, low, high) ? far : near) = mid;
    }
    s = far;
    verticalRoom(s, low, high);
  }
  return -f * s + u * ((low + high) / 2);
}

void CameraFit::follow() {
  auto* camera = gameObject().getComponent<platform::Camera>();
  if (!camera) return;
  const Vec3 at = fittedCameraPosition(points, forward, camera->fieldOfViewDegrees, camera->effectiveAspect(), margin);
  auto& node = gameObject().node();
  if (glm::length(node.localPosition() - at) <= 1e-5f) return;
  node.setLocalPosition(at);
  node.setLocalRotation(glm::quatLookAt(glm::normalize(forward), Vec3(0, 1, 0)));
}

}  // namespace screens::game
