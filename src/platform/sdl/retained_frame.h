// The 2D screens' picture kept between frames in a framebuffer of its own, so that a frame draws
// only what changed and then copies the whole picture to the window: what a window's back buffer
// holds after a swap is undefined, and Xvfb's GL does not say how old it is.
#pragma once

#include <epoxy/gl.h>

#include "platform/sprite.h"

namespace platform::sdl {

class RetainedFrame {
 public:
  RetainedFrame() = default;
  ~RetainedFrame();
  RetainedFrame(const RetainedFrame&) = delete;
  RetainedFrame& operator=(const RetainedFrame&) = delete;

  // Makes it this size; false when it cannot (then the window is drawn directly).
  bool ensureSize(int width, int height);
  // Its pixels stand for the last frame drawn into it.
  bool valid() const { return valid_; }
  void invalidate() { valid_ = false; }
  // Binds it for drawing; the frame drawn into it then counts as its picture.
  void bindForDrawing();
  // Copies the picture to the window's back buffer (left bound for drawing).
  void copyToWindow() const;
  // The picture: rows from the top, opaque.
  ImageData read() const;

 private:
  GLuint framebuffer_ = 0, color_ = 0;
  int width_ = 0, height_ = 0;
  bool valid_ = false;
};

}  // namespace platform::sdl
