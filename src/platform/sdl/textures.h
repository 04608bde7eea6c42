// GPU textures: upload of RGBA pictures.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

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
void deleteTexture(Texture& texture);
// A serial no texture had before, for a texture whose pixels changed in place.
uint64_t newTextureSerial();

}  // namespace platform::sdl
