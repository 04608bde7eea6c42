// GPU textures: upload of RGBA pictures, with mipmap levels made on the CPU.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/sprite.h"

namespace platform::sdl {

struct Texture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
  // Unique per upload, so a redraw check sees new pixels even when GL reuses a name.
  uint64_t serial = 0;
};

// Uploads straight RGBA rows from the top (row 0 becomes v = 0), with mipmaps for pictures
// drawn smaller than they are made.
Texture uploadTexture(const uint8_t* rgba, int width, int height, bool mipmaps = true);
// Replaces the pixels (and size) of an existing texture; the serial changes.
void reuploadTexture(Texture& texture, const uint8_t* rgba, int width, int height, bool mipmaps = true);
// A texture of `levels` mipmap levels whose pixels are not set: every texel that is ever
// sampled must be uploaded first.
Texture allocateTexture(int width, int height, int levels);
// Writes a picture at (x, y) of level 0 and its halves at levels 1 to `levels - 1` of the bound
// texture, each at (x, y) halved as often. For mipmaps that match the level above, x, y and the
// picture's size are multiples of 2^(levels - 1).
void uploadWithMipmaps(const ImageData& picture, int x, int y, int levels);
// The picture at half its size, rounded down, each pixel the mean of the 2 x 2 it covers (a side
// of one pixel stays one).
ImageData halved(const ImageData& picture);
void deleteTexture(Texture& texture);
// A serial no texture had before, for a texture whose pixels changed in place.
uint64_t newTextureSerial();

}  // namespace platform::sdl
