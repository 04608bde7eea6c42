// Pictures of 3D subtrees (piece sprites from models): the perspective pass drawn into a
// framebuffer with a transparent background, supersampled twice each way, read back as RGBA.
#pragma once

#include <epoxy/gl.h>

#include "platform/offscreen_renderer.h"
#include "platform/sdl/renderer_3d.h"

namespace platform::sdl {

class FramebufferRenderer : public OffscreenRenderer {
 public:
  explicit FramebufferRenderer(Renderer3D& renderer) : renderer_(renderer) {}
  ~FramebufferRenderer() override;
  FramebufferRenderer(const FramebufferRenderer&) = delete;
  FramebufferRenderer& operator=(const FramebufferRenderer&) = delete;

  // Blocking; main thread, with the window's GL context current. Empty on failure.
  ImageData render(GameObject& root, const Camera& camera, int width, int height) override;

 private:
  bool ensureTarget(int width, int height);

  Renderer3D& renderer_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace platform::sdl
