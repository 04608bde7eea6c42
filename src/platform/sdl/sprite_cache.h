// The sprite cache: each sprite's recipe runs once and its picture lives while the sprite does.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/sdl/texture_atlas.h"
#include "platform/sprite.h"

namespace platform::sdl {

// Sprites live in atlas pages (large ones in textures of their own), with the white picture
// that plain colour quads draw with, so that most images of a screen draw in one call.
class SpriteCache {
 public:
  explicit SpriteCache(OffscreenRenderer* renderer);
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  TextureRegion white();
  // The picture of a sprite, made on first use; the white one when its recipe gives nothing.
  TextureRegion sprite(const Sprite& sprite);
  // Frees pictures of sprites that no longer exist.
  void collectGarbage();
  size_t spriteCount() const { return sprites_.size(); }
  // Recipes run so far (benchmarks check that nothing is rebuilt).
  uint64_t madeCount() const { return made_; }
  TextureAtlas& atlas() { return atlas_; }

 private:
  struct Entry {
    std::weak_ptr<const SpriteSource> source;
    TextureAtlas::Id picture = 0;
  };
  OffscreenRenderer* renderer_;
  TextureAtlas atlas_;
  TextureAtlas::Id white_ = 0;
  std::unordered_map<const SpriteSource*, Entry> sprites_;
  uint64_t made_ = 0;
};

}  // namespace platform::sdl
