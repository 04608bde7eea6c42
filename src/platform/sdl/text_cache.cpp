// Label pictures with SDL_ttf, cached per label.
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/log.h"

namespace platform::sdl {
namespace {

constexpr int kMaxPixelSize = 512;

int wrappedAlign(TextAnchor a) {
  switch (a) {
    case TextAnchor::upperLeft: case TextAnchor::middleLeft: case TextAnchor::lowerLeft: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAnchor::upperRight: case TextAnchor::middleRight: case TextAnchor::lowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

SDL_Surface* renderSurface(TTF_Font* f, const std::string& text, int wrapPixels) {
  const SDL_Color white{255, 255, 255, 255};
  return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapPixels)));
}

}  // namespace

// Text is drawn at the size it was made, so its pages need no mipmaps; a transparent pixel
// around each label keeps its neighbours out of the filtering.
TextCache::TextCache()
    : atlas_({.pageSize = 2048, .largest = 1024, .padding = 1, .extrude = false, .align = 1, .mipmaps = false}) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::error(std::string("Text rendering unavailable: ") + TTF_GetError());
    return;
  }
  ok_ = font(16, false) != nullptr;
}

TextCache::~TextCache() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? QUORVATH_FONT_BOLD : QUORVATH_FONT_REGULAR, pixelSize);
  if (!f && bold) f = TTF_OpenFont(QUORVATH_FONT_REGULAR, pixelSize);
  if (!f) log::error(std::string("Font unavailable: ") + TTF_GetError());
  fonts_[key] = f;
  return f;
}

Vec2 TextCache::measurePixels(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return {0, 0};
  int widest = 0, lines = 0;
  size_t start = 0;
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
  if (wrapPixels <= 0) {
    Vec2 size = measurePixels(text, pixelSize, bold);
    return size.x <= box.x + 0.5f && size.y <= box.y + 0.5f;
  }
  SDL_Surface* s = renderSurface(font(pixelSize, bold), text, wrapPixels);
  if (!s) return true;
  bool ok = s->h <= box.y + 0.5f && s->w <= box.x + 0.5f;
  SDL_FreeSurface(s);
  return ok;
}

const LabelText* TextCache::labelText(const Label& label, float ppu, Vec2 rectUnits, int64_t frame) {
  if (!ok_ || label.text().empty()) return nullptr;
  const int requested = std::clamp(static_cast<int>(std::lround(label.fontSize() * ppu)), 1, kMaxPixelSize);
  const int minimum = std::clamp(static_cast<int>(std::lround(label.minFontSize() * ppu)), 1, requested);
  const int wrap = label.wrap() ? std::max(0, static_cast<int>(std::floor(rectUnits.x * ppu))) : 0;
  const int fitHeight = label.bestFit() ? static_cast<int>(std::floor(rectUnits.y * ppu)) : 0;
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
    e.pixelSize = minimum;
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
  render(e);
  return e.picture ? &e : nullptr;
}

void TextCache::render(LabelText& e) {
  ++renders_;
  atlas_.remove(e.picture);
  e.picture = 0;
  TTF_Font* f = font(e.pixelSize, e.bold);
  if (!f) return;
  TTF_SetFontWrappedAlign(f, wrappedAlign(e.alignment));
  SDL_Surface* raw = renderSurface(f, e.text, e.wrapPixels);
  if (!raw) {
    log::warning(std::string("Text not rendered: ") + TTF_GetError());
    return;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return;
  ImageData pixels(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(pixels.pixel(0, y), static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  e.picture = atlas_.add(pixels);
  e.width = pixels.width;
  e.height = pixels.height;
}

void TextCache::collectGarbage(int64_t olderThanFrame) {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastUsedFrame < olderThanFrame) {
      atlas_.remove(it->second.picture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
