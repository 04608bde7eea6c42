// Offscreen pictures of 3D subtrees through a framebuffer object.
#include "platform/sdl/offscreen_renderer.h"

#include <vector>

#include "platform/log.h"

namespace platform::sdl {
namespace {

// Draws a 3D subtree at twice the asked size each way, reads the pixels back and averages each 2x2
// block into one pixel of the returned picture. render does the work, and ensureTarget keeps one
// framebuffer with its colour and depth storage between calls. render puts back the framebuffer
// binding and viewport it found.
constexpr int kSupersample = 2;
// Compared with the asked size, before doubling, so the target can reach 8192 a side.
constexpr int kMaxSide = 4096;

}  // namespace

FramebufferRenderer::~FramebufferRenderer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Binds the framebuffer only when it makes new storage, so the caller must bind it in either case.
bool FramebufferRenderer::ensureTarget(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  // The GL names are made once; a new size only replaces the storage behind them.
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("Offscreen framebuffer incomplete");
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

ImageData FramebufferRenderer::render(GameObject& root, const Camera& camera, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    log::warning("Offscreen picture size out of range");
    return {};
  }
  GLint previous = 0;
  // Read before ensureTarget, which can change the binding.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = width * kSupersample, h = height * kSupersample;
  ImageData out;
  if (ensureTarget(w, h)) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A camera with no aspect of its own takes that of the asked picture.
    const float aspect = camera.aspect > 0 ? camera.aspect : static_cast<float>(width) / static_cast<float>(height);
    renderer_.draw(renderer_.collectUnder(root, camera, aspect), w, h, 0.0f);
    std::vector<uint8_t> big(static_cast<size_t>(w) * h * 4);
    // Rows must come without padding, as the index into `big` below counts on w * 4 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    // Averaging with alpha weights keeps edge colours true against the transparent background;
    // GL rows run from the bottom, ours from the top.
    out = ImageData(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        float sum[4] = {0, 0, 0, 0};
        for (int dy = 0; dy < kSupersample; ++dy)
          for (int dx = 0; dx < kSupersample; ++dx) {
            const uint8_t* p = &big[(static_cast<size_t>(y * kSupersample + dy) * w + x * kSupersample + dx) * 4];
            const float a = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
            sum[3] += a;
          }
        uint8_t* q = out.pixel(x, height - 1 - y);
        // Two opaque samples of red 255 and two clear ones sum to 510 with alpha 2, giving red 255
        // rather than a darkened 128; alpha is 2 / 4, stored as 128. A fully clear block would
        // divide by zero, so it becomes black.
        for (int c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? static_cast<uint8_t>(sum[c] / sum[3] + 0.5f) : 0;
        q[3] = static_cast<uint8_t>(sum[3] / (kSupersample * kSupersample) * 255.0f + 0.5f);
      }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return out;
}

}  // namespace platform::sdl
