// Texture upload. Mipmap levels are made here rather than with glGenerateMipmap: under Mesa's
// software renderer that call compiles a blit shader first and then filters the whole texture,
// which made the first frame wait about 180 ms for two pictures.
#include "platform/sdl/textures.h"

#include <algorithm>
#include <bit>

namespace platform::sdl {
namespace {

uint64_t nextSerial = 1;

void setFilters(bool mipmaps, int levels) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? levels - 1 : 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Levels down to one pixel.
int fullChain(int width, int height) {
  return std::bit_width(static_cast<unsigned>(std::max({width, height, 1})));
}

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
  const int levels = mipmaps ? fullChain(width, height) : 1;
  if (mipmaps && rgba) {
    ImageData level(width, height);
    std::copy(rgba, rgba + level.rgba.size(), level.rgba.begin());
    for (int k = 1; k < levels; ++k) {
      level = halved(level);
      glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.rgba.data());
    }
  }
  setFilters(mipmaps && rgba, levels);
  t.width = width;
  t.height = height;
  t.serial = newTextureSerial();
}

Texture allocateTexture(int width, int height, int levels) {
  Texture t;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  levels = std::clamp(levels, 1, fullChain(width, height));
  for (int k = 0; k < levels; ++k)
    glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, std::max(1, width >> k), std::max(1, height >> k), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  setFilters(levels > 1, levels);
  t.width = width;
  t.height = height;
  t.serial = newTextureSerial();
  return t;
}

void uploadWithMipmaps(const ImageData& picture, int x, int y, int levels) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  picture.rgba.data());
  ImageData level;
  const ImageData* above = &picture;
  for (int k = 1; k < levels; ++k) {
    level = halved(*above);
    above = &level;
    glTexSubImage2D(GL_TEXTURE_2D, k, x >> k, y >> k, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    level.rgba.data());
  }
}

ImageData halved(const ImageData& picture) {
  ImageData out(std::max(1, picture.width / 2), std::max(1, picture.height / 2));
  const int lastX = picture.width - 1, lastY = picture.height - 1;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* top = picture.pixel(0, std::min(2 * y, lastY));
    const uint8_t* bottom = picture.pixel(0, std::min(2 * y + 1, lastY));
    uint8_t* dst = out.pixel(0, y);
    for (int x = 0; x < out.width; ++x) {
      const size_t left = static_cast<size_t>(std::min(2 * x, lastX)) * 4;
      const size_t right = static_cast<size_t>(std::min(2 * x + 1, lastX)) * 4;
      for (size_t c = 0; c < 4; ++c)
        dst[x * 4 + c] =
            static_cast<uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
    }
  }
  return out;
}

void deleteTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  t = Texture{};
}

}  // namespace platform::sdl
