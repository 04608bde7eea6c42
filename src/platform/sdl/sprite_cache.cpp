// The sprite cache over a mipmapped atlas.
#include "platform/sdl/sprite_cache.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/sprites_ahead.h"

namespace platform::sdl {
namespace {

// Pieces and buttons (up to 256 pixels) share pages; pictures start on multiples of 16 with 16
// pixels of their own edge around them, so mipmaps down to 1/16 never mix two pictures.
TextureAtlas::Options spriteAtlas() {
  return {.pageSize = 2048, .firstPageSize = 512, .largest = 512, .padding = 16, .extrude = true, .align = 16,
          .mipmaps = true};
}

ImageData whitePicture() {
  ImageData image(4, 4);
  std::fill(image.rgba.begin(), image.rgba.end(), uint8_t{255});
  return image;
}

}  // namespace

SpriteCache::SpriteCache(OffscreenRenderer* renderer) : renderer_(renderer), atlas_(spriteAtlas()) {}

TextureRegion SpriteCache::white() {
  if (!white_) white_ = atlas_.add(whitePicture());
  return atlas_.region(white_);
}

TextureRegion SpriteCache::sprite(const Sprite& sprite) {
  auto it = sprites_.find(sprite.get());
  // A dead sprite's address may come back for a new one: the weak pointer tells them apart.
  if (it != sprites_.end() && it->second.source.lock() == sprite) {
    return it->second.picture ? atlas_.region(it->second.picture) : white();
  }
  if (it != sprites_.end()) {
    atlas_.remove(it->second.picture);
    sprites_.erase(it);
  }
  Entry entry;
  entry.source = sprite;
  ImageData image;
  if (auto made = takeMadeAhead(sprite)) image = std::move(*made);
  else if (sprite->make) image = sprite->make(renderer_);
  ++made_;
  entry.picture = atlas_.add(image);
  if (!entry.picture) log::warning("Sprite without pixels: " + sprite->name);
  sprites_.emplace(sprite.get(), entry);
  return entry.picture ? atlas_.region(entry.picture) : white();
}

void SpriteCache::collectGarbage() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.source.expired()) {
      atlas_.remove(it->second.picture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
