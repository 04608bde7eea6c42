// The 3D camera's fit: at every picture shape the whole set of points shows, centred, with the
// camera's direction kept and no nearer place that would still show them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "screens/game/camera_fit.h"

namespace {

using platform::Vec3;

// The points in normalised device coordinates of a camera at `eye` looking along `forward`.
std::vector<glm::vec2> projected(const std::vector<Vec3>& points, Vec3 eye, Vec3 forward, float fov, float aspect) {
  const glm::mat4 view = glm::lookAt(eye, eye + forward, Vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspective(glm::radians(fov), aspect, 0.1f, 100.0f);
  std::vector<glm::vec2> out;
  for (const Vec3& p : points) {
    const glm::vec4 clip = projection * view * glm::vec4(p, 1);
    out.emplace_back(clip.x / clip.w, clip.y / clip.w);
  }
  return out;
}

TEST(CameraFit, TheBoardShowsWholeAndCentredAtEveryAspect) {
  // A board of 9.24 across with pieces 1.4 tall on its outer squares.
  std::vector<Vec3> points;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      points.push_back({x * 4.62f, 0.035f, z * 4.62f});
      points.push_back({x * 4.62f, -0.32f, z * 4.62f});
      points.push_back({x * 3.5f, 1.4f, z * 3.5f});
    }
  const Vec3 forward = glm::normalize(Vec3(0, -7.67f, 4.68f));
  const float margin = 0.03f, fov = 36;
  for (float aspect : {0.5f, 1.0f, 16.0f / 9.0f, 3.0f}) {
    SCOPED_TRACE(aspect);
    const Vec3 eye = screens::game::fittedCameraPosition(points, forward, fov, aspect, margin);
    float left = 1, right = -1, bottom = 1, top = -1;
    for (const auto& p : projected(points, eye, forward, fov, aspect)) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
    const float limit = 1 - margin + 1e-3f;
    EXPECT_GE(left, -limit);
    EXPECT_LE(right, limit);
    EXPECT_GE(bottom, -limit);
    EXPECT_LE(top, limit);
    EXPECT_NEAR(left + right, 0, 1e-3) << "centred across";
    EXPECT_NEAR(bottom + top, 0, 0.08) << "about centred up and down";
    // As near as it can be: the points reach the picture's edge one way or the other.
    EXPECT_GT(std::max(right, top), 1 - margin - 0.02f);
  }
}

}  // namespace
