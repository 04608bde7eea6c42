// The kept 2D picture: a colour renderbuffer, blitted to the window.
#include "platform/sdl/retained_frame.h"

#include "platform/sdl/screenshot.h"

namespace platform::sdl {

RetainedFrame::~RetainedFrame() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
}

bool RetainedFrame::ensureSize(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return true;
  // New storage has undefined contents, so the old picture is given up before anything else.
  valid_ = false;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A failed size is stored as 0 by 0, so the next call with a real size tries again.
  width_ = complete ? width : 0;
  height_ = complete ? height : 0;
  return complete;
}

void RetainedFrame::bindForDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Set before anything is drawn, so a caller who draws only the damage has to ask valid() first.
  valid_ = true;
}

void RetainedFrame::copyToWindow() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles have the same size, so pixels are copied one to one without scaling.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves the window's framebuffer bound, whatever was bound before.
ImageData RetainedFrame::read() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  ImageData image = readFramebuffer(width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace platform::sdl
