// Pictures packed into a few large textures (pages), so that the canvas pass draws many of them
// in one call: with a software renderer each call costs as much as hundreds of quads. Each
// picture keeps its pixels, so a page that fills up with holes can be packed again. A picture
// too large for a page's share gets a texture of its own. Main thread, GL context current.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/sdl/textures.h"
#include "platform/sprite.h"

namespace platform::sdl {

// Where a picture is: a texture and the box of its pixels there (v = 0 at the upper edge).
struct TextureRegion {
  const Texture* texture = nullptr;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  // Changes whenever these pixels do, so that a redraw of part of the screen sees new pixels
  // in the same place on a page.
  uint64_t version = 0;
};

class TextureAtlas {
 public:
  struct Options {
    // Pages start at firstPageSize pixels a side and double, keeping their pictures' places,
    // until pageSize: a large page costs its whole size to allocate even under a software
    // renderer, and the first screen needs little.
    int pageSize = 2048;
    int firstPageSize = 2048;
    // Pictures wider or taller than this (padding included) get their own texture.
    int largest = 512;
    // Pixels around each picture: its edge pixels repeated (extrude) or left transparent.
    int padding = 1;
    bool extrude = false;
    // Pictures start on multiples of this, so that mipmap levels up to log2(align) keep
    // neighbours apart.
    int align = 1;
    bool mipmaps = false;
  };
  using Id = uint32_t;  // 0: none

  explicit TextureAtlas(Options options);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Places a copy of the picture; 0 for an empty picture.
  Id add(const ImageData& image);
  void remove(Id id);
  // Changes a picture, keeping its place when the new one fits there (0 adds one). Its id, or 0
  // for an empty picture.
  Id replace(Id id, ImageData image);
  // The picture's place now (it moves when its page is packed again); no texture for an unknown id.
  TextureRegion region(Id id) const;
  // Changes when pictures move (a page packed again or grown): regions taken before are stale.
  uint64_t generation() const { return generation_; }

  size_t pageCount() const { return pages_.size(); }
  size_t pictureCount() const { return entries_.size(); }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    Texture texture;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
    int pictures = 0;
    long long deadArea = 0;  // padded area of removed pictures not yet reclaimed
  };
  struct Entry {
    ImageData image;
    int page = -1;  // -1: a texture of its own
    int x = 0, y = 0;  // padded box's corner on the page
    int slotWidth = 0, slotHeight = 0;  // the box taken on the page, which may outgrow the picture
    Texture own;
    uint64_t version = 0;  // of the pixels uploaded last
  };

  int paddedWidth(const Entry& e) const { return e.image.width + 2 * options_.padding; }
  int paddedHeight(const Entry& e) const { return e.image.height + 2 * options_.padding; }
  bool place(int page, Entry& entry);
  bool placeAnywhere(Entry& entry);
  // Places it on that page, growing the page as far as it may until it fits.
  bool placeGrowing(int page, Entry& entry);
  void grow(int page);
  void repack(int page);
  int newPage();
  void upload(Entry& entry);
  // Mipmap levels of a page, the full-size one included.
  int levels() const;

  Options options_;
  // Pages and entries stay where they are, so a Texture pointer lasts the frame.
  std::vector<std::unique_ptr<Page>> pages_;
  std::unordered_map<Id, Entry> entries_;
  Id nextId_ = 1;
  uint64_t generation_ = 0;
};

}  // namespace platform::sdl
