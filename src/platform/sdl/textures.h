// GPU textures: upload of RGBA pictures, a 1x1 white texture for plain colour quads, and the
// sprite cache (each sprite's recipe runs once; the texture lives while the sprite does).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/sprite.h"

namespace platform::sdl {

struct Texture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
  // Unique per upload, so a redraw check sees new pixels even when GL reuses a name.
  uint64_t serial = 0;
};

// Uploads straight RGBA rows from the top (row 0 becomes v = 0).
Texture uploadTexture(const uint8_t* rgba, int width, int height);
// Replaces the pixels (and size) of an existing texture; the serial changes.
void reuploadTexture(Texture& texture, const uint8_t* rgba, int width, int height);
void deleteTexture(Texture& texture);

class TextureCache {
 public:
  explicit TextureCache(OffscreenRenderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const Texture& white();
  // The texture of a sprite, made on first use; the white one when its recipe gives nothing.
  const Texture& sprite(const Sprite& sprite);
  // Frees textures of sprites that no longer exist.
  void collectGarbage();
  size_t spriteCount() const { return sprites_.size(); }
  // Recipes run so far (benchmarks check that nothing is rebuilt).
  uint64_t madeCount() const { return made_; }

 private:
  struct Entry {
    std::weak_ptr<const SpriteSource> source;
    Texture texture;
  };
  OffscreenRenderer* renderer_;
  Texture white_;
  std::unordered_map<const SpriteSource*, Entry> sprites_;
  uint64_t made_ = 0;
};

}  // namespace platform::sdl
