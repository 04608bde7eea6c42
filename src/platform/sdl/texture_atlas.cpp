// Shelf packing of pictures into pages, with padding and repacking.
#include "platform/sdl/texture_atlas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace platform::sdl {
namespace {

int alignUp(int value, int align) { return (value + align - 1) / align * align; }

// The picture inside a border of `padding` pixels (its edge pixels repeated, or transparent), at
// the corner of a transparent box of the given size.
ImageData padded(const ImageData& image, int padding, bool extrude, int width, int height) {
  ImageData out(width, height);
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height + 2 * padding; ++y) {
    const bool insideY = y >= padding && y < padding + image.height;
    if (!insideY && !extrude) continue;
    const int sy = std::clamp(y - padding, 0, image.height - 1);
    std::memcpy(out.pixel(padding, y), image.pixel(0, sy), row);
    for (int x = 0; x < padding && extrude; ++x) {
      std::memcpy(out.pixel(x, y), image.pixel(0, sy), 4);
      std::memcpy(out.pixel(padding + image.width + x, y), image.pixel(image.width - 1, sy), 4);
    }
  }
  return out;
}

}  // namespace

TextureAtlas::TextureAtlas(Options options) : options_(options) {
  options_.align = std::max(1, options_.align);
  options_.padding = std::max(0, options_.padding);
  options_.largest = std::min(options_.largest, options_.pageSize);
  options_.firstPageSize = std::clamp(options_.firstPageSize, 1, options_.pageSize);
}

TextureAtlas::~TextureAtlas() {
  for (auto& page : pages_) deleteTexture(page->texture);
  for (auto& [id, entry] : entries_) deleteTexture(entry.own);
}

int TextureAtlas::newPage() {
  auto page = std::make_unique<Page>();
  // Not cleared: only the boxes of pictures are ever sampled, and each is uploaded whole.
  page->texture = allocateTexture(options_.firstPageSize, options_.firstPageSize, levels());
  pages_.push_back(std::move(page));
  return static_cast<int>(pages_.size()) - 1;
}

bool TextureAtlas::place(int pageIndex, Entry& entry) {
  Page& page = *pages_[static_cast<size_t>(pageIndex)];
  const int size = page.texture.width;
  const int w = alignUp(paddedWidth(entry), options_.align), h = alignUp(paddedHeight(entry), options_.align);
  // The lowest shelf that takes it without wasting more than half its height.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves)
    if (h <= shelf.height && shelf.height <= 2 * h && shelf.x + w <= size &&
        (!best || shelf.height < best->height))
      best = &shelf;
  if (!best) {
    if (page.nextShelfY + h > size || w > size) return false;
    page.shelves.push_back({page.nextShelfY, h, 0});
    page.nextShelfY += h;
    best = &page.shelves.back();
  }
  entry.page = pageIndex;
  ++page.pictures;
  entry.x = best->x;
  entry.y = best->y;
  entry.slotWidth = w;
  entry.slotHeight = h;
  best->x += w;
  return true;
}

bool TextureAtlas::placeAnywhere(Entry& entry) {
  for (size_t p = 0; p < pages_.size(); ++p)
    if (place(static_cast<int>(p), entry)) return true;
  for (size_t p = 0; p < pages_.size(); ++p)
    if (placeGrowing(static_cast<int>(p), entry)) return true;
  // A page a quarter of which is holes is worth packing again.
  const long long quarter = static_cast<long long>(options_.pageSize) * options_.pageSize / 4;
  for (size_t p = 0; p < pages_.size(); ++p) {
    if (pages_[p]->deadArea < quarter) continue;
    repack(static_cast<int>(p));
    if (place(static_cast<int>(p), entry)) return true;
  }
  return placeGrowing(newPage(), entry);
}

bool TextureAtlas::placeGrowing(int pageIndex, Entry& entry) {
  while (!place(pageIndex, entry)) {
    if (pages_[static_cast<size_t>(pageIndex)]->texture.width >= options_.pageSize) return false;
    grow(pageIndex);
  }
  return true;
}

void TextureAtlas::grow(int pageIndex) {
  Page& page = *pages_[static_cast<size_t>(pageIndex)];
  const int size = std::min(options_.pageSize, 2 * page.texture.width);
  deleteTexture(page.texture);
  page.texture = allocateTexture(size, size, levels());
  // Shelves keep their places and may now run wider; only the texture coordinates change.
  for (auto& [id, entry] : entries_)
    if (entry.page == pageIndex) upload(entry);
  ++generation_;
}

void TextureAtlas::repack(int pageIndex) {
  Page& page = *pages_[static_cast<size_t>(pageIndex)];
  std::vector<Entry*> moving;
  for (auto& [id, entry] : entries_)
    if (entry.page == pageIndex) moving.push_back(&entry);
  std::sort(moving.begin(), moving.end(), [](const Entry* a, const Entry* b) { return a->image.height > b->image.height; });
  page.shelves.clear();
  page.nextShelfY = 0;
  page.pictures = 0;
  page.deadArea = 0;
  for (Entry* entry : moving) {
    entry->page = -1;
    // Packed tallest first they fit again; should one not, another page takes it.
    if (!place(pageIndex, *entry)) placeAnywhere(*entry);
    upload(*entry);
  }
  ++generation_;
}

void TextureAtlas::upload(Entry& entry) {
  Page& page = *pages_[static_cast<size_t>(entry.page)];
  // With mipmaps the whole slot goes up, so that its smaller levels hold nothing of what was
  // there before; its size and place are multiples of the alignment, which keeps each level whole.
  const bool wholeSlot = levels() > 1;
  const ImageData box = padded(entry.image, options_.padding, options_.extrude,
                               wholeSlot ? entry.slotWidth : paddedWidth(entry),
                               wholeSlot ? entry.slotHeight : paddedHeight(entry));
  glBindTexture(GL_TEXTURE_2D, page.texture.id);
  uploadWithMipmaps(box, entry.x, entry.y, levels());
  page.texture.serial = newTextureSerial();
  entry.version = page.texture.serial;
}

TextureAtlas::Id TextureAtlas::add(const ImageData& image) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return 0;
  const Id id = nextId_++;
  Entry& entry = entries_[id];
  entry.image = image;
  if (paddedWidth(entry) > options_.largest || paddedHeight(entry) > options_.largest) {
    entry.own = uploadTexture(image.rgba.data(), image.width, image.height, options_.mipmaps);
    entry.version = entry.own.serial;
    return id;
  }
  placeAnywhere(entry);
  upload(entry);
  return id;
}

TextureAtlas::Id TextureAtlas::replace(Id id, ImageData image) {
  auto it = entries_.find(id);
  const bool valid = !image.empty() && image.rgba.size() >= static_cast<size_t>(image.width) * image.height * 4;
  if (it == entries_.end() || it->second.page < 0 || !valid) {
    remove(id);
    return add(image);
  }
  Entry& entry = it->second;
  if (image.width + 2 * options_.padding > entry.slotWidth || image.height + 2 * options_.padding > entry.slotHeight) {
    remove(id);
    return add(image);
  }
  entry.image = std::move(image);
  upload(entry);
  return id;
}

void TextureAtlas::remove(Id id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  deleteTexture(entry.own);
  if (entry.page >= 0) {
    Page& page = *pages_[static_cast<size_t>(entry.page)];
    page.deadArea += static_cast<long long>(entry.slotWidth) * entry.slotHeight;
    // An emptied page starts over; what is left on it is never sampled.
    if (--page.pictures == 0) {
      page.shelves.clear();
      page.nextShelfY = 0;
      page.deadArea = 0;
    }
  }
  entries_.erase(it);
}

int TextureAtlas::levels() const {
  // Levels stop where a texel would span two pictures.
  return options_.mipmaps ? std::bit_width(static_cast<unsigned>(options_.align)) : 1;
}

TextureRegion TextureAtlas::region(Id id) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return {};
  const Entry& e = it->second;
  if (e.page < 0) return {&e.own, {0, 0}, {1, 1}, e.version};
  const float size = static_cast<float>(pages_[static_cast<size_t>(e.page)]->texture.width);
  const Vec2 min(static_cast<float>(e.x + options_.padding), static_cast<float>(e.y + options_.padding));
  return {&pages_[static_cast<size_t>(e.page)]->texture, min / size,
          (min + Vec2(static_cast<float>(e.image.width), static_cast<float>(e.image.height))) / size, e.version};
}

}  // namespace platform::sdl
