// Shelf packing of pictures into pages, with padding and repacking.
#include "platform/sdl/texture_atlas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace platform::sdl {
namespace {

int alignUp(int value, int align) { return (value + align - 1) / align * align; }

// The picture inside a border of `padding` pixels: its edge pixels repeated, or transparent.
ImageData padded(const ImageData& image, int padding, bool extrude) {
  ImageData out(image.width + 2 * padding, image.height + 2 * padding);
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < out.height; ++y) {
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
}

TextureAtlas::~TextureAtlas() {
  for (auto& page : pages_) deleteTexture(page->texture);
  for (auto& [id, entry] : entries_) deleteTexture(entry.own);
}

void TextureAtlas::setFilters(const Texture& texture) const {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  // Mipmap levels stop where a level's texel would span two pictures.
  const int levels = options_.mipmaps ? std::bit_width(static_cast<unsigned>(options_.align)) - 1 : 0;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int TextureAtlas::newPage() {
  auto page = std::make_unique<Page>();
  const std::vector<uint8_t> clear(static_cast<size_t>(options_.pageSize) * options_.pageSize * 4, 0);
  page->texture = uploadTexture(clear.data(), options_.pageSize, options_.pageSize, false);
  setFilters(page->texture);
  page->mipmapsStale = options_.mipmaps;
  pages_.push_back(std::move(page));
  return static_cast<int>(pages_.size()) - 1;
}

bool TextureAtlas::place(int pageIndex, Entry& entry) {
  Page& page = *pages_[static_cast<size_t>(pageIndex)];
  const int w = alignUp(paddedWidth(entry), options_.align), h = alignUp(paddedHeight(entry), options_.align);
  // The lowest shelf that takes it without wasting more than half its height.
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves)
    if (h <= shelf.height && shelf.height <= 2 * h && shelf.x + w <= options_.pageSize &&
        (!best || shelf.height < best->height))
      best = &shelf;
  if (!best) {
    if (page.nextShelfY + h > options_.pageSize || w > options_.pageSize) return false;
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
  // A page a quarter of which is holes is worth packing again.
  const long long quarter = static_cast<long long>(options_.pageSize) * options_.pageSize / 4;
  for (size_t p = 0; p < pages_.size(); ++p) {
    if (pages_[p]->deadArea < quarter) continue;
    repack(static_cast<int>(p));
    if (place(static_cast<int>(p), entry)) return true;
  }
  return place(newPage(), entry);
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
  const std::vector<uint8_t> clear(static_cast<size_t>(options_.pageSize) * options_.pageSize * 4, 0);
  reuploadTexture(page.texture, clear.data(), options_.pageSize, options_.pageSize, false);
  setFilters(page.texture);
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
  const ImageData box = padded(entry.image, options_.padding, options_.extrude);
  glBindTexture(GL_TEXTURE_2D, page.texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, entry.x, entry.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  box.rgba.data());
  page.texture.serial = newTextureSerial();
  entry.version = page.texture.serial;
  page.mipmapsStale = options_.mipmaps;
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

TextureRegion TextureAtlas::region(Id id) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return {};
  const Entry& e = it->second;
  if (e.page < 0) return {&e.own, {0, 0}, {1, 1}, e.version};
  const float size = static_cast<float>(options_.pageSize);
  const Vec2 min(static_cast<float>(e.x + options_.padding), static_cast<float>(e.y + options_.padding));
  return {&pages_[static_cast<size_t>(e.page)]->texture, min / size,
          (min + Vec2(static_cast<float>(e.image.width), static_cast<float>(e.image.height))) / size, e.version};
}

void TextureAtlas::flush() {
  for (auto& page : pages_) {
    if (!page->mipmapsStale) continue;
    glBindTexture(GL_TEXTURE_2D, page->texture.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    page->mipmapsStale = false;
  }
}

}  // namespace platform::sdl
