// Where each glyph of a label goes, as SDL_ttf's own wrapped rendering would put it: lines split
// at '\n' and, given a wrap width, at the last space that fits (mid-word when none does); pen
// advancing by each glyph's advance; each line aligned left, centred or right in the block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/widgets.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

struct PlacedGlyph {
  uint32_t codepoint = 0;
  int x = 0, y = 0;  // upper-left corner of the glyph's picture in the block, pixels from the top
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  int width = 0, height = 0;
};

std::vector<uint32_t> decodeUtf8(const std::string& text);
// `wrapPixels` 0: lines break only at '\n'.
TextBlock layOutText(TTF_Font* font, const std::string& text, int wrapPixels, TextAnchor alignment);

}  // namespace platform::sdl
