// Texture upload.
#include "platform/sdl/textures.h"

namespace platform::sdl {
namespace {

uint64_t nextSerial = 1;

}  // namespace

uint64_t newTextureSerial() { return nextSerial++; }

Texture uploadTexture(const uint8_t* rgba, int width, int height, bool mipmaps) {
  Texture t;
  glGenTextures(1, &t.id);
  reuploadTexture(t, rgba, width, height, mipmaps);
  return t;
}

void reuploadTexture(Texture& t, const uint8_t* rgba, int width, int height, bool mipmaps) {
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Pictures are often drawn far smaller than they are made (a 256-pixel piece on a 40-pixel
  // cell); mipmaps keep their thin lines whole instead of sampling every sixth texel.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = width;
  t.height = height;
  t.serial = newTextureSerial();
}

void deleteTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  t = Texture{};
}

}  // namespace platform::sdl
