// Frame read-back and PNG writing with SDL_image.
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/own_files.h"

namespace platform::sdl {

// Reads the bound framebuffer into an image and writes images as PNG files. readFramebuffer()
// turns GL's bottom-up rows over and makes them opaque. writePng() encodes into a string through
// the stream of streamInto() and hands the finished bytes to writeOwnFile(), so a failed encoding
// never touches the file.
ImageData readFramebuffer(int width, int height) {
  ImageData image(width, height);
  std::vector<uint8_t> rows(image.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(width) * 4;
  // GL's row 0 is the lowest: at height 3 it goes to image row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(image.pixel(0, height - 1 - y), &rows[static_cast<size_t>(y) * stride], stride);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

namespace {

// An SDL stream that appends what is written to a string, so the PNG reaches the disk through the
// game's own file writer.
SDL_RWops* streamInto(std::string& out) {
  // The stream only points at the string, which must outlive it.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ops) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
    // Only asking where the end is: the encoder writes straight through.
    const auto size = static_cast<Sint64>(static_cast<std::string*>(ops->hidden.unknown.data1)->size());
    // An offset of 0 from the current place or the end gives the size, as writing always appends;
    // other seeks fail.
    return offset == 0 && whence != RW_SEEK_SET ? size : SDL_SetError("a PNG stream cannot seek");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(ops->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not of bytes.
    return count;
  };
  rw->close = [](SDL_RWops* ops) -> int {
    SDL_FreeRW(ops);
    return 0;
  };
  return rw;
}

}  // namespace

bool writePng(const ImageData& image, const std::filesystem::path& file, std::string& error) {
  if (image.empty()) {
    error = "no picture";
    return false;
  }
  // The surface borrows the image's pixels without copying, so the image must outlive it; freeing
  // the surface leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  std::string png;
  SDL_RWops* stream = streamInto(png);
  // The final 1 has the encoder close the stream, which frees it through the close function above.
  const bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
  if (!encoded) error = std::string("cannot encode ") + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  if (!encoded) return false;
  const auto written = writeOwnFile(file.parent_path(), file.filename().string(), png);
  if (!written) error = "cannot write " + file.string() + ": " + written.why;
  return static_cast<bool>(written);
}

}  // namespace platform::sdl
