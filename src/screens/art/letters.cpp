// The glyphs are written in a small path language over an em whose baseline is y = 0 and whose
// cap height and ascender are 1 (x-height 0.68, descender -0.26), y up:
//   M x,y  start a stroke          L x,y  line to
//   Q cx,cy,x,y  quadratic curve   A cx,cy,rx,ry,a0,a1  arc (degrees) continuing the stroke
//   C cx,cy,rx,ry,a0,a1  an arc that starts a stroke of its own
// Each glyph's strokes start at x = 0 and end at its width.
#include "screens/art/letters.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace screens::art {

namespace {

// Widths run between stroke centrelines, so I, i and l are 0 wide; the stroke's own weight is
// added when text is laid out.
struct Glyph {
  char c;
  float width;
  const char* strokes;
};

// Lookup goes by character, so the order is free. Angles grow counter-clockwise with y up: the
// bowl of P, 90 to -90, runs clockwise from (.32,1) to (.32,.48). An A arc should begin where the
// pen stands, as it does there, or a joining line appears.
constexpr Glyph kGlyphs[] = {
    {'A', .74f, "M0,0 L.37,1 L.74,0 M.14,.36 L.6,.36"},
    {'B', .6f, "M0,.52 L.34,.52 A.34,.76,.22,.24,-90,90 L0,1 L0,0 L.36,0 A.36,.26,.24,.26,-90,90 L0,.52"},
    {'C', .84f, "C.48,.5,.46,.5,40,320"},
    {'D', .76f, "M0,0 L0,1 L.26,1 A.26,.5,.5,.5,90,-90 L0,0"},
    {'E', .56f, "M.56,1 L0,1 L0,0 L.56,0 M0,.52 L.46,.52"},
    {'F', .54f, "M.54,1 L0,1 L0,0 M0,.52 L.44,.52"},
    {'G', .94f, "C.48,.5,.46,.5,40,360 L.58,.5"},
    {'H', .7f, "M0,0 L0,1 M.7,0 L.7,1 M0,.52 L.7,.52"},
    {'I', 0, "M0,0 L0,1"},
    {'J', .5f, "M.5,1 L.5,.28 A.25,.28,.25,.28,0,-180"},
    {'K', .64f, "M0,0 L0,1 M.62,1 L0,.38 M.2,.58 L.64,0"},
    {'L', .52f, "M0,1 L0,0 L.52,0"},
    {'M', .86f, "M0,0 L0,1 L.43,.3 L.86,1 L.86,0"},
    {'N', .72f, "M0,0 L0,1 L.72,0 L.72,1"},
    {'O', .96f, "C.48,.5,.48,.5,0,360"},
    {'P', .58f, "M0,0 L0,1 L.32,1 A.32,.74,.26,.26,90,-90 L0,.48"},
    {'Q', .96f, "C.48,.5,.48,.5,0,360 M.62,.24 L.94,-.06"},
    {'R', .62f, "M0,0 L0,1 L.32,1 A.32,.74,.26,.26,90,-90 L0,.48 M.28,.48 L.62,0"},
    {'S', .6f, "C.3,.75,.28,.25,25,270 A.3,.25,.3,.25,90,-155"},
    {'T', .66f, "M0,1 L.66,1 M.33,1 L.33,0"},
    {'U', .7f, "M0,1 L0,.35 A.35,.35,.35,.35,180,360 L.7,1"},
    {'V', .72f, "M0,1 L.36,0 L.72,1"},
    {'W', 1.04f, "M0,1 L.24,0 L.52,.72 L.8,0 L1.04,1"},
    {'X', .68f, "M0,1 L.68,0 M.68,1 L0,0"},
    {'Y', .68f, "M0,1 L.34,.5 L.68,1 M.34,.5 L.34,0"},
    {'Z', .62f, "M0,1 L.62,1 L0,0 L.62,0"},
    {'a', .64f, "C.32,.34,.32,.34,0,360 M.64,.68 L.64,0"},
    {'b', .68f, "M0,1 L0,0 C.34,.34,.34,.34,0,360"},
    {'c', .62f, "C.34,.34,.34,.34,45,315"},
    {'d', .68f, "C.34,.34,.34,.34,0,360 M.68,1 L.68,0"},
    {'e', .68f, "M0,.34 L.68,.34 A.34,.34,.34,.34,0,315"},
    {'f', .42f, "M.42,.98 A.4,.8,.2,.18,85,180 L.2,0 M0,.66 L.4,.66"},
    {'g', .68f, "C.34,.34,.34,.34,0,360 M.68,.68 L.68,-.02 A.34,-.02,.34,.24,0,-165"},
    {'h', .62f, "M0,1 L0,0 M0,.38 A.31,.38,.31,.3,180,0 L.62,0"},
    {'i', 0, "M0,0 L0,.68 M0,.92 L0,.92"},
    {'j', .22f, "M.22,.68 L.22,-.06 A0,-.06,.22,.2,0,-150 M.22,.92 L.22,.92"},
    {'k', .56f, "M0,1 L0,0 M.54,.68 L0,.24 M.18,.38 L.56,0"},
    {'l', 0, "M0,1 L0,0"},
    {'m', .96f, "M0,0 L0,.68 M0,.42 A.24,.42,.24,.26,180,0 L.48,0 M.48,.42 A.72,.42,.24,.26,180,0 L.96,0"},
    {'n', .62f, "M0,0 L0,.68 M0,.38 A.31,.38,.31,.3,180,0 L.62,0"},
    {'o', .7f, "C.35,.34,.35,.34,0,360"},
    {'p', .68f, "M0,.68 L0,-.26 C.34,.34,.34,.34,0,360"},
    {'q', .68f, "C.34,.34,.34,.34,0,360 M.68,.68 L.68,-.26"},
    {'r', .42f, "M0,0 L0,.68 M0,.38 A.3,.38,.3,.3,180,75"},
    {'s', .5f, "C.25,.51,.23,.17,25,270 A.25,.17,.25,.17,90,-155"},
    {'t', .4f, "M.16,.92 L.16,.14 A.34,.14,.18,.14,180,270 M0,.66 L.4,.66"},
    {'u', .62f, "M0,.68 L0,.3 A.31,.3,.31,.3,180,360 M.62,.68 L.62,0"},
    {'v', .6f, "M0,.68 L.3,0 L.6,.68"},
    {'w', .9f, "M0,.68 L.22,0 L.45,.5 L.68,0 L.9,.68"},
    {'x', .56f, "M0,.68 L.56,0 M.56,.68 L0,0"},
    {'y', .6f, "M0,.68 L.31,.02 M.6,.68 L.2,-.26"},
    {'z', .54f, "M0,.68 L.54,.68 L0,0 L.54,0"},
    {'0', .62f, "C.31,.5,.31,.5,0,360"},
    {'1', .3f, "M0,.8 L.26,1 L.26,0"},
    {'2', .6f, "C.3,.72,.28,.28,155,-30 L0,0 L.6,0"},
    {'3', .58f, "C.28,.75,.26,.25,150,-90 A.28,.25,.3,.25,90,-150"},
    {'4', .62f, "M.46,0 L.46,1 L0,.3 L.62,.3"},
    {'5', .58f, "M.54,1 L.1,1 L.06,.58 A.3,.31,.29,.31,130,-150"},
    {'6', .62f, "C.31,.31,.31,.31,0,360 M0,.31 Q.04,.86,.52,1"},
    {'7', .58f, "M0,1 L.58,1 L.18,0"},
    {'8', .6f, "C.3,.76,.25,.24,0,360 C.3,.27,.3,.27,0,360"},
    {'9', .62f, "C.31,.69,.31,.31,0,360 M.62,.69 Q.58,.14,.1,0"},
};

// Also the width of a character that has no glyph, which leaves a blank.
constexpr float kSpaceWidth = 0.34f;
constexpr float kGap = 0.2f;  // between the stroke edges of two neighbours

const Glyph* glyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

float widthOf(char c) {
  const Glyph* g = glyphOf(c);
  return g ? g->width : kSpaceWidth;
}

// Reads the numbers after a command letter.
std::vector<float> numbers(const char*& s, int count) {
  // Takes s by reference and leaves it just past the last number read: in J, the M yields .5 and
  // 1, and s stops at the space before L.
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    // Where no number stands, strtof gives 0 and leaves end at s, so the result still holds count
    // entries.
    out.push_back(std::strtof(s, &end));
    s = end;
    if (*s == ',') ++s;
  }
  return out;
}

void addArc(Path& path, const std::vector<float>& v, Vec2 at) {
  constexpr float kDegrees = 3.14159265f / 180.0f;
  // One step per 9 degrees: a full circle gets 40, the 105 degree arc of r gets 11. The floor of 6
  // applies to sweeps under 54 degrees.
  int steps = std::max(6, static_cast<int>(std::abs(v[5] - v[4]) / 9));
  path.arcTo(at + Vec2{v[0], v[1]}, {v[2], v[3]}, v[4] * kDegrees, v[5] * kDegrees, steps);
}

// The glyph's strokes in em units, its origin moved to `at`.
void addGlyph(Path& path, const Glyph& g, Vec2 at) {
  for (const char* s = g.strokes; *s;) {
    char op = *s++;
    switch (op) {
      case 'M': {
        auto v = numbers(s, 2);
        path.moveTo(at + Vec2{v[0], v[1]}).open();
        break;
      }
      case 'L': {
        auto v = numbers(s, 2);
        path.lineTo(at + Vec2{v[0], v[1]});
        break;
      }
      case 'Q': {
        auto v = numbers(s, 4);
        path.quadTo(at + Vec2{v[0], v[1]}, at + Vec2{v[2], v[3]});
        break;
      }
      case 'C':
        // An empty open contour cuts the arc off from the previous stroke; without it the bowl of
        // b would be tied to the foot of its stem by a line.
        path.contours.push_back({{}, false});
        [[fallthrough]];
      case 'A': addArc(path, numbers(s, 6), at); break;
      default: break;  // spaces between commands
    }
  }
}

// kGap counts between stroke edges but widths end at centrelines, so half a weight from each
// neighbour is added; weight .13 without tracking gives .33 em.
float spacing(const Lettering& style) { return kGap + style.weight + style.tracking; }

}  // namespace

float textWidth(std::string_view text, const Lettering& style) {
  // Without this, size() - 1 would wrap round to a huge unsigned number.
  if (text.empty()) return 0;
  // n characters have n - 1 gaps, plus half a weight at either end. For AB at weight .13 without
  // tracking: .13 + .33 + .74 + .6 = 1.8 em.
  float em = style.weight + spacing(style) * static_cast<float>(text.size() - 1);
  for (char c : text) em += widthOf(c);
  return em * style.size;
}

Path textPath(std::string_view text, Vec2 origin, const Lettering& style) {
  Path em;
  // Starts half a weight in, so the ink's left edge, not the centreline, falls on origin. The
  // advance in the loop must stay in step with textWidth, or centred text drifts.
  float x = style.weight / 2;
  for (char c : text) {
    if (const Glyph* g = glyphOf(c)) addGlyph(em, *g, {x, 0});
    x += widthOf(c) + spacing(style);
  }
  // The negative y scale turns the em's upward y into the picture's downward y, leaving origin at
  // the left end of the baseline.
  return em.transformed(origin, {style.size, -style.size});
}

void paintText(Canvas& canvas, std::string_view text, Vec2 centre, const Lettering& style, Color color) {
  // Centres on the cap height: the baseline goes half a size below centre. Lowercase without
  // ascenders therefore sits low, and drawCoordinateLabels lifts its file letters by 0.16 of the
  // size to make up for it.
  Vec2 origin{centre.x - textWidth(text, style) / 2, centre.y + style.size / 2};
  canvas.paint(strokeMask(textPath(text, origin, style), style.weight * style.size, canvas.width(), canvas.height()),
               color);
}

}  // namespace screens::art
