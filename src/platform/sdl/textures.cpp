// Texture upload and the sprite texture cache.
#include "platform/sdl/textures.h"

#include "platform/log.h"

namespace platform::sdl {
namespace {

uint64_t nextSerial = 1;

}  // namespace

Texture uploadTexture(const uint8_t* rgba, int width, int height) {
  Texture t;
  glGenTextures(1, &t.id);
  reuploadTexture(t, rgba, width, height);
  return t;
}

void reuploadTexture(Texture& t, const uint8_t* rgba, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Pictures are often drawn far smaller than they are made (a 256-pixel piece on a 40-pixel
  // cell); mipmaps keep their thin lines whole instead of sampling every sixth texel.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = width;
  t.height = height;
  t.serial = nextSerial++;
}

void deleteTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  t = Texture{};
}

TextureCache::~TextureCache() {
  deleteTexture(white_);
  for (auto& [key, entry] : sprites_) deleteTexture(entry.texture);
}

const Texture& TextureCache::white() {
  if (!white_.id) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = uploadTexture(pixel, 1, 1);
  }
  return white_;
}

const Texture& TextureCache::sprite(const Sprite& sprite) {
  auto it = sprites_.find(sprite.get());
  // A dead sprite's address may come back for a new one: the weak pointer tells them apart.
  if (it != sprites_.end() && it->second.source.lock() == sprite) return it->second.texture;
  if (it != sprites_.end()) {
    deleteTexture(it->second.texture);
    sprites_.erase(it);
  }
  Entry entry;
  entry.source = sprite;
  ImageData image;
  if (sprite->make) image = sprite->make(renderer_);
  ++made_;
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    log::warning("Sprite without pixels: " + sprite->name);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    entry.texture = uploadTexture(pixel, 1, 1);
  } else {
    entry.texture = uploadTexture(image.rgba.data(), image.width, image.height);
  }
  return sprites_.emplace(sprite.get(), std::move(entry)).first->second.texture;
}

void TextureCache::collectGarbage() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.source.expired()) {
      deleteTexture(it->second.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
