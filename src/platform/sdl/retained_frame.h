// A picture kept between frames in a framebuffer of its own: the screen as last drawn, so that a
// frame draws only what changed and then copies it to the window, whole unless the window's back
// buffer is seen to have kept the last frame (what it holds after a swap is undefined, and Xvfb's
// GL does not say how old it is); and the 3D view alone, so that a change of the canvases over it
// does not draw it again.
#pragma once

#include <epoxy/gl.h>

#include <span>

#include "platform/sdl/screen_damage.h"
#include "platform/sprite.h"

namespace platform::sdl {

class RetainedFrame {
 public:
  RetainedFrame() = default;
  ~RetainedFrame();
  RetainedFrame(const RetainedFrame&) = delete;
  RetainedFrame& operator=(const RetainedFrame&) = delete;

  // Makes it this size, with a depth buffer for the 3D pass if asked; false when it cannot (then
  // the window is drawn directly).
  bool ensureSize(int width, int height, bool depth = false);
  // Its pixels stand for the last frame drawn into it.
  bool valid() const { return valid_; }
  void invalidate() { valid_ = false; }
  // Binds it for drawing; the frame drawn into it then counts as its picture.
  void bindForDrawing();
  // Copies the picture, or only these parts of it, to the window's back buffer (left bound for
  // drawing).
  void copyToWindow(std::span<const PixelRect> rects = {}) const;
  // Whether the window's back buffer shows the same as the picture in these parts (colours
  // only). False for parts larger than a few labels, which are not worth reading.
  bool windowShowsSameIn(std::span<const PixelRect> rects) const;
  // Copies these parts of the picture (all of it without any) into another kept picture of the
  // same size, and leaves that one bound for drawing.
  void copyTo(RetainedFrame& target, std::span<const PixelRect> rects = {}) const;
  // The picture: rows from the top, opaque.
  ImageData read() const;

 private:
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool valid_ = false;
};

}  // namespace platform::sdl
