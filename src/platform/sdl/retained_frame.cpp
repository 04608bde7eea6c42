// The kept 2D picture: a colour renderbuffer, blitted to the window.
#include "platform/sdl/retained_frame.h"

#include "platform/sdl/screenshot.h"

#include <vector>

namespace platform::sdl {

// Keeps a picture in an offscreen framebuffer, so that a later frame can redraw parts of it and
// pass them on. ensureSize() must succeed first; bindForDrawing() then makes it the target and
// marks it valid, and copyToWindow(), copyTo() or read() take pixels out. New storage loses the
// old picture, so ensureSize() clears valid_ whenever it allocates. bindForDrawing() and copyTo()
// leave a kept picture bound, copyToWindow() and read() the window.
RetainedFrame::~RetainedFrame() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool RetainedFrame::ensureSize(int width, int height, bool depth) {
  // A depth buffer already there does no harm to a caller that asks for none.
  if (framebuffer_ && width == width_ && height == height_ && (depth_ != 0 || !depth)) return true;
  valid_ = false;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  // An existing depth buffer follows the new size even when not asked for, so that it keeps
  // matching the colour buffer.
  if (depth || depth_) {
    if (!depth_) glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A size of 0 after a failure keeps the early return above from taking the incomplete
  // framebuffer for a ready one.
  width_ = complete ? width : 0;
  height_ = complete ? height : 0;
  return complete;
}

void RetainedFrame::bindForDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  valid_ = true;
}

void RetainedFrame::copyToWindow(std::span<const PixelRect> rects) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // No rectangles means the whole picture, not nothing. Source and target boxes are equal, so
  // pixels go across one to one.
  if (rects.empty()) glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  for (const PixelRect& r : rects)
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// The parts read to compare: a few labels' worth at most.
constexpr long long kLargestComparedArea = 256 * 256;

std::vector<uint8_t> readRect(const PixelRect& r) {
  std::vector<uint8_t> pixels(static_cast<size_t>(r.area()) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool sameColours(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Every fourth byte, alpha, is left out. Both buffers must be of one size, as only the first is
  // measured.
  for (size_t i = 0; i + 3 < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) return false;
  return true;
}

}  // namespace

bool RetainedFrame::windowShowsSameIn(std::span<const PixelRect> rects) const {
  long long area = 0;
  for (const PixelRect& r : rects) area += r.area();
  // False also means "not known". The limit is on the sum: two parts of 200 x 200 make 80000,
  // above 65536.
  if (!valid_ || rects.empty() || area > kLargestComparedArea) return false;
  bool same = true;
  for (const PixelRect& r : rects) {
    if (r.empty()) continue;
    const PixelRect inside = r.clippedTo({0, 0, width_, height_});
    // Pixels outside the framebuffer read as undefined, so such a part counts as different.
    if (inside != r) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    const std::vector<uint8_t> kept = readRect(r);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The read buffer belongs to the bound framebuffer, so this must follow binding the window.
    glReadBuffer(GL_BACK);
    same = sameColours(kept, readRect(r));
    if (!same) break;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return same;
}

void RetainedFrame::copyTo(RetainedFrame& target, std::span<const PixelRect> rects) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer_);
  if (rects.empty()) glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  for (const PixelRect& r : rects)
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Marks the target valid even when only parts were copied; the rest of it must already be right.
  target.bindForDrawing();
}

ImageData RetainedFrame::read() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  ImageData image = readFramebuffer(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace platform::sdl
