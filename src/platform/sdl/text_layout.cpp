// Line breaking and glyph placement from SDL_ttf's glyph metrics.
#include "platform/sdl/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace platform::sdl {
namespace {

using Line = std::vector<uint32_t>;

struct Metrics {
  int minX = 0, maxX = 0, advance = 0;
};

Metrics metrics(TTF_Font* font, uint32_t c) {
  Metrics m;
  int minY = 0, maxY = 0;
  if (TTF_GlyphMetrics32(font, c, &m.minX, &m.maxX, &minY, &maxY, &m.advance) != 0) m = {};
  return m;
}

// A line's width and how far right it starts so that no glyph's ink falls left of 0, grown a
// glyph at a time.
struct Extent {
  int pen = 0, left = 0, right = 0;
  void add(const Metrics& m) {
    left = std::min(left, pen + m.minX);
    right = std::max(right, pen + m.maxX);
    pen += m.advance;
    right = std::max(right, pen);
  }
  int width() const { return right - left; }
  int shift() const { return -left; }
};

Extent extent(TTF_Font* font, const Line& line) {
  Extent e;
  for (uint32_t c : line) e.add(metrics(font, c));
  return e;
}

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of a hard line broken to `wrap` pixels, the rest left in `from`.
Line takeLine(TTF_Font* font, const Line& hard, size_t& from, int wrap) {
  size_t fit = from;
  for (Extent e; fit < hard.size(); ++fit) {
    e.add(metrics(font, hard[fit]));
    if (e.width() > wrap) break;
  }
  size_t end = fit;
  if (fit < hard.size()) {
    size_t space = fit;
    while (space > from && !isSpace(hard[space])) --space;
    // The space stays on its line, unseen but counted when the line is centred or right-aligned.
    end = space > from ? space + 1 : std::max(fit, from + 1);
  }
  Line line(hard.begin() + static_cast<long>(from), hard.begin() + static_cast<long>(end));
  from = end;
  // Spaces where a line broke start no line.
  while (end < hard.size() && from < hard.size() && isSpace(hard[from])) ++from;
  return line;
}

std::vector<Line> breakLines(TTF_Font* font, const std::vector<uint32_t>& text, int wrap) {
  std::vector<Line> lines;
  size_t i = 0;
  while (true) {
    Line hard;
    while (i < text.size() && text[i] != '\n') hard.push_back(text[i++]);
    if (wrap <= 0) {
      lines.push_back(std::move(hard));
    } else {
      size_t from = 0;
      do lines.push_back(takeLine(font, hard, from, wrap));
      while (from < hard.size());
    }
    if (i >= text.size()) break;
    ++i;
    if (i >= text.size() && wrap > 0) break;  // a closing '\n' opens no line
  }
  return lines;
}

int lineStart(TextAnchor a, int blockWidth, int lineWidth) {
  switch (a) {
    case TextAnchor::upperLeft: case TextAnchor::middleLeft: case TextAnchor::lowerLeft: return 0;
    case TextAnchor::upperRight: case TextAnchor::middleRight: case TextAnchor::lowerRight: return blockWidth - lineWidth;
    default: return (blockWidth - lineWidth + 1) / 2;
  }
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t c = more == 0 ? lead : lead & (0x3Fu >> more);
    int n = 0;
    for (; n < more && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++n, ++i)
      c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    // A stray or cut-short byte shows as the replacement character.
    out.push_back((lead >= 0x80 && lead < 0xC0) || n < more || lead >= 0xF8 ? 0xFFFDu : c);
  }
  return out;
}

TextBlock layOutText(TTF_Font* font, const std::string& text, int wrapPixels, TextAnchor alignment) {
  TextBlock block;
  const std::vector<Line> lines = breakLines(font, decodeUtf8(text), wrapPixels);
  std::vector<Extent> extents;
  for (const Line& line : lines) {
    extents.push_back(extent(font, line));
    block.width = std::max(block.width, extents.back().width());
  }
  // Wrapped text fills the wrap width, but for a single left-aligned line.
  if (wrapPixels > 0 && (lines.size() > 1 || lineStart(alignment, 1, 0) != 0)) block.width = wrapPixels;
  const int skip = TTF_FontLineSkip(font);
  block.height = static_cast<int>(lines.size()) * skip;
  for (size_t l = 0; l < lines.size(); ++l) {
    int pen = lineStart(alignment, block.width, extents[l].width()) + extents[l].shift();
    for (uint32_t c : lines[l]) {
      const Metrics m = metrics(font, c);
      // A glyph's picture starts at its ink when the ink reaches left of the pen.
      block.glyphs.push_back({c, pen + std::min(0, m.minX), static_cast<int>(l) * skip});
      pen += m.advance;
    }
  }
  return block;
}

}  // namespace platform::sdl
