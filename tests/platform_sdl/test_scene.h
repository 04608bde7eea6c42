// Helpers for window tests: a window backend under the test display, scenes from lambdas,
// pixels by canvas units, and a cube mesh.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/mesh.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/window_backend.h"
#include "platform/sprite.h"

namespace qvtest {

// Opens the window (no sound); the test is skipped when there is no display.
#define QV_OPEN_WINDOW(backend)                                                                               \
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false}); \
  if (!backend) GTEST_SKIP() << "no display for a window";

// Window tests share one display and run side by side: other tests' windows take the focus
// (which cancels touches), uncover this one (which redraws it) and slide under the pointer
// (which moves it). Tests that count frames or follow a press shut those events out and push
// their own.
inline void shutOutOtherWindows() {
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

// Runs `build` as the scene "test" and draws `frames` frames.
inline void showScene(platform::Runtime& runtime, std::function<void(platform::Scene&)> build, int frames = 2) {
  platform::scenes::registerBuilder("test", std::move(build));
  ASSERT_TRUE(runtime.loadSceneNow("test"));
  for (int i = 0; i < frames; ++i) runtime.frame();
}

// A screen-space canvas at the root of the scene.
inline platform::GameObject& addCanvas(platform::Scene& scene) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  return canvas;
}

using platform::addChild;

struct Rgb {
  int r, g, b;
};

// The pixel under a point given in canvas units (origin lower-left).
inline Rgb pixelAtUnits(const platform::ImageData& image, float x, float y) {
  const float scale = platform::Canvas::scaleFactor({static_cast<float>(image.width), static_cast<float>(image.height)});
  const int px = static_cast<int>(x * scale), py = image.height - 1 - static_cast<int>(y * scale);
  const uint8_t* p = image.pixel(px, py);
  return {p[0], p[1], p[2]};
}

// Pixels inside a box of canvas units (origin lower-left) that pass `test` (given RGBA bytes).
inline int countPixelsInUnits(const platform::ImageData& image, platform::Vec2 min, platform::Vec2 max,
                              const std::function<bool(const uint8_t*)>& test) {
  const float scale = platform::Canvas::scaleFactor({static_cast<float>(image.width), static_cast<float>(image.height)});
  int n = 0;
  for (int y = static_cast<int>(min.y * scale); y < static_cast<int>(max.y * scale); ++y)
    for (int x = static_cast<int>(min.x * scale); x < static_cast<int>(max.x * scale); ++x)
      n += test(image.pixel(x, image.height - 1 - y)) ? 1 : 0;
  return n;
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// A unit cube centred on the origin, faces counter-clockwise from outside.
inline platform::MeshHandle cubeMesh() {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "cube";
  const platform::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : normals) {
    const platform::Vec3 u = std::abs(n.y) > 0.5f ? platform::Vec3(1, 0, 0) : platform::Vec3(0, 1, 0);
    const platform::Vec3 v = glm::cross(n, u);
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    const platform::Vec3 c = n * 0.5f;
    for (auto [a, b] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
      mesh->positions.push_back(c + 0.5f * (static_cast<float>(a) * u + static_cast<float>(b) * v));
      mesh->normals.push_back(n);
    }
    // Order the quad so that it winds counter-clockwise seen from outside.
    const bool ccw = glm::dot(glm::cross(u, v), n) > 0;
    if (ccw) mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return mesh;
}

}  // namespace qvtest
