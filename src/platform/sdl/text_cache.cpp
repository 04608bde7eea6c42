// Label pictures put together from glyphs rendered once with SDL_ttf, cached per label.
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/text_layout.h"

namespace platform::sdl {
namespace {

// Turns labels into white pictures in an atlas and measures text. labelText() converts a label's
// sizes to pixels, returns the stored picture while its inputs match, and otherwise picks a font
// size and calls render(), which lays the text out, blends cached glyph coverage into one block
// and hands that to the atlas. Fonts, glyphs and labels each have their own map. The frame numbers
// passed in mark what was used, and collectGarbage() drops labels and glyphs by them; fonts stay
// open until the destructor.
constexpr int kMaxPixelSize = 512;

GlyphCoverage coverage(SDL_Surface* raw) {
  GlyphCoverage g;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return g;
  g.width = s->w;
  g.height = s->h;
  g.alpha.resize(static_cast<size_t>(s->w) * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // SDL may pad its rows, so the source steps by pitch while the copy is packed at one byte a
    // pixel.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) g.alpha[static_cast<size_t>(y) * s->w + x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return g;
}

// Coverage of a text block, one byte a pixel.
struct Coverage {
  std::vector<uint8_t> alpha;
  int width = 0, height = 0;
};

// A glyph laid over what is drawn already, as SDL_ttf lays the glyphs of a line.
void blend(Coverage& block, const GlyphCoverage& g, int left, int top) {
  // Clips the glyph to the block: at left -2 the copy begins with glyph column 2, and columns past
  // the block's right edge are skipped.
  const int x0 = std::max(0, -left), x1 = std::min(g.width, block.width - left);
  const int y0 = std::max(0, -top), y1 = std::min(g.height, block.height - top);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* src = &g.alpha[static_cast<size_t>(y) * g.width];
    uint8_t* dst = &block.alpha[static_cast<size_t>(top + y) * block.width + left];
    for (int x = x0; x < x1; ++x) {
      // Overlapping coverage adds up without passing 255: 128 over 128 gives 256 - 64 = 192.
      const int a = src[x], d = dst[x];
      // Glyphs seldom overlap: most pixels take the glyph's coverage as it is.
      dst[x] = static_cast<uint8_t>(d == 0 ? a : d + a - d * a / 255);
    }
  }
}

// White pixels with the block's coverage as alpha.
ImageData whiteWithAlpha(const Coverage& block) {
  ImageData out(block.width, block.height);
  // Whole pixels at a time: bytes R, G, B, A in memory order.
  static_assert(std::endian::native == std::endian::little);
  uint8_t* dst = out.rgba.data();
  for (size_t i = 0; i < block.alpha.size(); ++i) {
    // Coverage 0x80 becomes 0x80FFFFFF, which little-endian memory holds as FF FF FF 80.
    const uint32_t pixel = 0x00FFFFFFu | static_cast<uint32_t>(block.alpha[i]) << 24;
    std::memcpy(dst + i * 4, &pixel, 4);
  }
  return out;
}

// The code point fills the low 32 bits, the weight bit 32 and the size the bits above, so no two
// combinations collide: bold 'A' at size 16 gives 0x2100000041.
uint64_t glyphKey(int pixelSize, bool bold, uint32_t codepoint) {
  return static_cast<uint64_t>(pixelSize) << 33 | static_cast<uint64_t>(bold) << 32 | codepoint;
}

}  // namespace

// Text is drawn at the size it was made, so its pages need no mipmaps; a transparent pixel
// around each glyph keeps its neighbours out of the filtering.
TextCache::TextCache()
    : atlas_({.pageSize = 2048,
              .firstPageSize = 512,
              .largest = 1024,
              .padding = 1,
              .extrude = false,
              .align = 1,
              .mipmaps = false}) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error(std::string("Text rendering unavailable: ") + TTF_GetError());
    return;
  }
  // Opening one regular font up front tells whether text can be drawn at all; labelText() returns
  // nullptr when it failed.
  ok_ = font(16, false) != nullptr;
}

TextCache::~TextCache() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
  // Clamping before the key is built makes all sizes above the limit share one font.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? QUORVATH_FONT_BOLD : QUORVATH_FONT_REGULAR, pixelSize);
  if (!f && bold) f = TTF_OpenFont(QUORVATH_FONT_REGULAR, pixelSize);
  if (!f) log::error(std::string("Font unavailable: ") + TTF_GetError());
  // A failure is stored too, as null, so each size and weight logs its error once and is not tried
  // again. The destructor skips these nulls.
  fonts_[key] = f;
  return f;
}

Vec2 TextCache::measurePixels(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return {0, 0};
  int widest = 0, lines = 0;
  size_t start = 0;
  // Empty lines count towards the height: "a\n" measures two lines and an empty string one.
  // Nothing is wrapped here.
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(f))};
}

int TextCache::lineHeight(int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  return f ? TTF_FontHeight(f) : pixelSize;
}

bool TextCache::fits(const std::string& text, int pixelSize, bool bold, int wrapPixels, Vec2 box) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return true;
  // Upper left keeps a single wrapped line at its own width; centred or right alignment would
  // widen the block to the wrap width. Several wrapped lines report exactly the wrap width, so for
  // them the height decides.
  const TextBlock block = layOutText(f, text, wrapPixels, TextAnchor::upperLeft);
  return block.width <= box.x + 0.5f && block.height <= box.y + 0.5f;
}

const LabelText* TextCache::labelText(const Label& label, float ppu, Vec2 rectUnits, int64_t frame) {
  if (!ok_ || label.text().empty()) return nullptr;
  const int requested = std::clamp(static_cast<int>(std::lround(label.fontSize() * ppu)), 1, kMaxPixelSize);
  // Capped at the requested size, so the search below never goes above it: a minimum of 40 with 30
  // requested becomes 30.
  const int minimum = std::clamp(static_cast<int>(std::lround(label.minFontSize() * ppu)), 1, requested);
  const int wrap = label.wrap() ? std::max(0, static_cast<int>(std::floor(rectUnits.x * ppu))) : 0;
  // Stays 0 without best fit, so a change of the rectangle's height alone does not remake such a
  // label.
  const int fitHeight = label.bestFit() ? static_cast<int>(std::floor(rectUnits.y * ppu)) : 0;
  // The key is only an address and is never dereferenced. A new label at an old address is told
  // apart by the comparison below, not by the key.
  LabelText& e = labels_[&label];
  e.lastUsedFrame = frame;
  const bool same = e.picture && e.text == label.text() && e.requestedPixelSize == requested &&
                    e.minPixelSize == minimum && e.bold == label.bold() && e.bestFit == label.bestFit() &&
                    e.wrapPixels == wrap && e.fitHeightPixels == fitHeight && e.alignment == label.alignment();
  if (same) return &e;
  e.text = label.text();
  e.requestedPixelSize = requested;
  e.minPixelSize = minimum;
  e.bold = label.bold();
  e.bestFit = label.bestFit();
  e.wrapPixels = wrap;
  e.fitHeightPixels = fitHeight;
  e.alignment = label.alignment();
  e.pixelSize = requested;
  if (e.bestFit && !fits(e.text, requested, e.bold, wrap, rectUnits * ppu)) {
    // Largest size that fits, down to the minimum.
    int lo = minimum, hi = requested - 1;
    // Stands when no size fits, so the text may then overflow its rectangle.
    e.pixelSize = minimum;
    // Binary search. With minimum 10, requested 30 and 17 the largest that fits, it tries 19, 14,
    // 16, 17 and 18, and keeps 17.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fits(e.text, mid, e.bold, wrap, rectUnits * ppu)) {
        e.pixelSize = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  render(e, frame);
  return e.picture ? &e : nullptr;
}

void TextCache::render(LabelText& e, int64_t frame) {
  ++renders_;
  TTF_Font* f = font(e.pixelSize, e.bold);
  if (!f) {
    // Gives the old picture back and clears the id, so labelText() returns nullptr and the next
    // call tries again.
    atlas_.remove(e.picture);
    e.picture = 0;
    return;
  }
  const TextBlock block = layOutText(f, e.text, e.wrapPixels, e.alignment);
  // The block starts zeroed, which blend() takes as nothing drawn yet.
  Coverage coverage{std::vector<uint8_t>(static_cast<size_t>(block.width) * block.height), block.width, block.height};
  for (const PlacedGlyph& placed : block.glyphs)
    blend(coverage, glyph(e.pixelSize, e.bold, placed.codepoint, frame), placed.x, placed.y);
  // Texts that change often mostly keep their size, and with it their place on the page.
  e.picture = atlas_.replace(e.picture, whiteWithAlpha(coverage));
  e.width = block.width;
  e.height = block.height;
}

const GlyphCoverage& TextCache::glyph(int pixelSize, bool bold, uint32_t codepoint, int64_t frame) {
  // References into an unordered_map survive later insertions, so the returned one holds until
  // collectGarbage() erases the glyph.
  auto [it, fresh] = glyphs_.try_emplace(glyphKey(pixelSize, bold, codepoint));
  GlyphCoverage& g = it->second;
  if (fresh) {
    ++glyphRenders_;
    const SDL_Color white{255, 255, 255, 255};
    // If rendering fails the entry stays empty with zero size: blend() draws nothing for it, and
    // it is not tried again while cached.
    if (SDL_Surface* raw = TTF_RenderGlyph32_Blended(font(pixelSize, bold), codepoint, white)) {
      g = coverage(raw);
      SDL_FreeSurface(raw);
    }
  }
  // Stamped only when a label is rendered, not when its finished picture is reused. Glyphs of an
  // unchanged label can therefore be dropped while its picture stays, and are rendered again when
  // next needed.
  g.lastUsedFrame = frame;
  return g;
}

void TextCache::collectGarbage(int64_t olderThanFrame) {
  for (auto it = labels_.begin(); it != labels_.end();) {
    // An entry last used in exactly olderThanFrame is kept. Erasing one ends the life of the
    // LabelText pointer that labelText() returned.
    if (it->second.lastUsedFrame < olderThanFrame) {
      atlas_.remove(it->second.picture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(glyphs_, [&](const auto& entry) { return entry.second.lastUsedFrame < olderThanFrame; });
}

}  // namespace platform::sdl
