// Pictures made ahead, each on a std::async thread.
#include "platform/sprites_ahead.h"

#include <future>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

struct MadeAhead {
  Sprite sprite;  // keeps the recipe alive while it runs
  std::future<ImageData> pixels;
};

std::mutex& aheadMutex() {
  static std::mutex m;
  return m;
}

// Guarded by aheadMutex(). Futures not taken wait for their thread when the process ends.
std::unordered_map<const SpriteSource*, MadeAhead>& madeAhead() {
  static std::unordered_map<const SpriteSource*, MadeAhead> pictures;
  return pictures;
}

}  // namespace

void makeAhead(const Sprite& sprite) {
  if (!sprite || !sprite->make) return;
  std::lock_guard lock(aheadMutex());
  auto [it, fresh] = madeAhead().try_emplace(sprite.get());
  if (!fresh) return;
  it->second.sprite = sprite;
  try {
    it->second.pixels = std::async(std::launch::async, [sprite] { return sprite->make(nullptr); });
  } catch (const std::system_error&) {
    madeAhead().erase(it);  // no thread to spare: the sprite cache makes it when it is drawn
  }
}

std::optional<ImageData> takeMadeAhead(const Sprite& sprite) {
  std::future<ImageData> pixels;
  {
    std::lock_guard lock(aheadMutex());
    auto it = madeAhead().find(sprite.get());
    if (it == madeAhead().end()) return std::nullopt;
    pixels = std::move(it->second.pixels);
    madeAhead().erase(it);
  }
  return pixels.get();
}

}  // namespace platform
