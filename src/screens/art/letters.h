// A monoline lettering of our own for the pictures that carry words (titles, board coordinates):
// A-Z, a-z and 0-9 as strokes of lines and arcs, drawn with round ends. Other characters take
// the room of a space and draw nothing.
#pragma once

#include <string_view>

#include "screens/art/raster.h"

namespace screens::art {

struct Lettering {
  float size = 32;      // cap height in pixels
  float weight = 0.12f;  // stroke width as a share of the cap height
  float tracking = 0;   // extra room after each character, as a share of the cap height
};

// Width in pixels of `text` set in `style`, from the first stroke's edge to the last one's.
float textWidth(std::string_view text, const Lettering& style);
// The strokes of `text` with the left end of its baseline at `origin` (pixels, y down), to be
// drawn with `strokeMask(path, style.weight * style.size, ...)`.
Path textPath(std::string_view text, Vec2 origin, const Lettering& style);
// Strokes and paints `text` centred on `centre` (the middle of its cap height).
void paintText(Canvas& canvas, std::string_view text, Vec2 centre, const Lettering& style, Color color);

}  // namespace screens::art
