// Frame read-back and PNG writing with SDL_image.
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace platform::sdl {

// Copies the bound framebuffer into an ImageData, and saves such an image as a PNG through a
// temporary SDL surface. A failed save returns false with the reason in error.
ImageData readFramebuffer(int width, int height) {
  ImageData image(width, height);
  std::vector<uint8_t> rows(image.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(width) * 4;
  // OpenGL hands over the bottom row first, so with a height of 480 row 0 lands in image row 479.
  for (int y = 0; y < height; ++y)
    std::memcpy(image.pixel(0, height - 1 - y), &rows[static_cast<size_t>(y) * stride], stride);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool writePng(const ImageData& image, const std::filesystem::path& file, std::string& error) {
  if (image.empty()) {
    error = "no picture";
    return false;
  }
  // The surface borrows the image's pixels without copying them, so freeing it leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  std::error_code ec;
  // The error code is not checked: a folder that could not be made shows up as a failed save.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok) error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace platform::sdl
