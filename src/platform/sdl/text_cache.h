// Label text as pictures: DejaVu Sans fonts by pixel size, each glyph of a size and weight
// rendered once with SDL_ttf and kept; a label's picture put together from those glyphs in a
// shared atlas page, again only when its text, size, weight, wrap width or alignment changes; and
// text measuring for the layout pass.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/sdl/texture_atlas.h"
#include "platform/widgets.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// A glyph's coverage as SDL_ttf renders it alone: a box of the font's height, from the ink's
// left edge or the pen, whichever is further left.
struct GlyphCoverage {
  std::vector<uint8_t> alpha;
  int width = 0, height = 0;
  int64_t lastUsedFrame = 0;
};

struct LabelText {
  TextureAtlas::Id picture = 0;  // white glyphs with alpha; the label's colour tints them
  int width = 0, height = 0;     // pixels
  int pixelSize = 0;
  // What the picture was made from.
  std::string text;
  int requestedPixelSize = 0, minPixelSize = 0;
  bool bold = false, bestFit = false;
  int wrapPixels = 0, fitHeightPixels = 0;
  TextAnchor alignment = TextAnchor::middleCenter;
  int64_t lastUsedFrame = 0;
};

class TextCache {
 public:
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  bool ok() const { return ok_; }

  // The picture of a label drawn `pixelsPerUnit` pixels per unit in a rectangle of `rectUnits`;
  // nullptr for empty text.
  const LabelText* labelText(const Label& label, float pixelsPerUnit, Vec2 rectUnits, int64_t frame);
  // Size in pixels of text at a pixel size (lines split at '\n').
  Vec2 measurePixels(const std::string& text, int pixelSize, bool bold);
  int lineHeight(int pixelSize, bool bold);
  // Where a label's picture is now.
  TextureRegion region(const LabelText& text) const { return atlas_.region(text.picture); }
  const TextureAtlas& atlas() const { return atlas_; }
  // Drops pictures of labels not drawn since `olderThanFrame`, and glyphs no label has used
  // since then.
  void collectGarbage(int64_t olderThanFrame);
  // Label pictures made so far (benchmarks check that unchanged labels make none).
  uint64_t renderCount() const { return renders_; }
  // Glyphs rendered with SDL_ttf so far.
  uint64_t glyphRenderCount() const { return glyphRenders_; }

 private:
  TTF_Font* font(int pixelSize, bool bold);
  bool fits(const std::string& text, int pixelSize, bool bold, int wrapPixels, Vec2 boxPixels);
  void render(LabelText& entry, int64_t frame);
  const GlyphCoverage& glyph(int pixelSize, bool bold, uint32_t codepoint, int64_t frame);

  bool ok_ = false;
  TextureAtlas atlas_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::unordered_map<const Label*, LabelText> labels_;
  // By pixel size, weight and code point.
  std::unordered_map<uint64_t, GlyphCoverage> glyphs_;
  uint64_t renders_ = 0, glyphRenders_ = 0;
};

}  // namespace platform::sdl
