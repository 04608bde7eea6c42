// Flat pieces. A silhouette is the union of several parts (the lathe profile mirrored, the
// merlons, the crown balls, the cross, the knight's head); only the parts' edges that lie on
// the union's boundary are outlined, so overlaps leave no seams.
#include "screens/art/flat_pieces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screens/art/palette.h"
#include "screens/art/piece_profiles.h"
#include "screens/art/piece_sprites.h"
#include "screens/art/polygon.h"

namespace screens::art {

namespace {

// Flat pieces are drawn wider than the models so that they fill a square cell as a flat set should.
constexpr float kFlatStretch = 1.4f;

struct Style {
  Color body, outline, edge, detail;
};

Style styleFor(bool white) {
  if (white) return {kIvory, kIvoryOutline, Color::clear(), kIvoryOutline};
  return {kEbony, kEbonyOutline, kEbonyEdge, Color::rgba8(196, 184, 162)};
}

// Model units (x, y up) to pixels.
struct Frame {
  Vec2 base;
  float scale;
  Vec2 operator()(Vec2 p) const { return {base.x + p.x * scale * kFlatStretch, base.y - p.y * scale}; }
};

std::vector<Vec2> mapped(const std::vector<Vec2>& pts, const Frame& f) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (auto p : pts) out.push_back(f(p));
  return out;
}

std::vector<Vec2> mirroredProfile(const std::vector<Vec2>& profile) {
  std::vector<Vec2> out;
  for (auto p : profile)
    if (p.x > 0) out.push_back(p);
  for (auto it = profile.rbegin(); it != profile.rend(); ++it)
    if (it->x > 0) out.push_back({-it->x, it->y});
  return out;
}

std::vector<Vec2> rectPoints(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

std::vector<Vec2> circlePoints(Vec2 c, float r) { return Path().circle(c, r, 40).contours.front().points; }

float radiusAt(const std::vector<Vec2>& profile, float y) {
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    Vec2 a = profile[i], b = profile[i + 1];
    if ((a.y <= y && b.y >= y) && b.y > a.y) return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
  }
  return 0;
}

// The pieces of the parts' edges that are not inside another part, as open polylines.
Path unionBoundary(const std::vector<std::vector<Vec2>>& parts) {
  Path out;
  for (size_t k = 0; k < parts.size(); ++k) {
    const auto& poly = parts[k];
    for (size_t i = 0; i < poly.size(); ++i) {
      Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / 1.5f)));
      for (int s = 0; s < pieces; ++s) {
        Vec2 p0 = a + (b - a) * (static_cast<float>(s) / pieces), p1 = a + (b - a) * (static_cast<float>(s + 1) / pieces);
        Vec2 mid = (p0 + p1) * 0.5f;
        bool covered = false;
        for (size_t o = 0; o < parts.size() && !covered; ++o)
          if (o != k && insidePolygon(mid, parts[o])) covered = true;
        if (covered) continue;
        out.moveTo(p0).lineTo(p1).open();
      }
    }
  }
  return out;
}

struct Drawing {
  std::vector<std::vector<Vec2>> parts;  // pixel space
  Path details;                          // open strokes inside the body
  std::vector<std::pair<Vec2, float>> dots;
};

Drawing drawingOf(PieceKind kind, const Frame& f) {
  Drawing d;
  std::vector<Vec2> profile = kind == PieceKind::knight ? knightPedestal() : pieceProfile(kind);
  d.parts.push_back(mapped(mirroredProfile(profile), f));
  auto line = [&](Vec2 a, Vec2 b) { d.details.moveTo(f(a)).lineTo(f(b)).open(); };
  for (float y : collarLines(kind)) {
    float r = radiusAt(profile, y) * 0.94f;
    line({-r, y}, {r, y});
  }
  switch (kind) {
    case PieceKind::rook: {
      const Merlons& m = kRookMerlons;
      float w = (m.outerRadius * 2 - 0.28f) / 3;
      for (int i = 0; i < 3; ++i) {
        float x0 = -m.outerRadius + static_cast<float>(i) * (w + 0.14f);
        d.parts.push_back(mapped(rectPoints(x0, m.bottom - 0.1f, x0 + w, m.top), f));
      }
      break;
    }
    case PieceKind::queen: {
      const CrownBalls& c = kQueenCrown;
      const float xs[] = {-0.47f, -0.25f, 0.0f, 0.25f, 0.47f};
      const float lift[] = {0.0f, 0.05f, 0.07f, 0.05f, 0.0f};
      for (int i = 0; i < 5; ++i) {
        Vec2 centre = f({xs[i], c.height + lift[i]});
        d.parts.push_back(circlePoints(centre, c.radius * 1.25f * f.scale * kFlatStretch));
      }
      break;
    }
    case PieceKind::king: {
      const Cross& x = kKingCross;
      d.parts.push_back(mapped(rectPoints(-x.uprightHalfWidth, x.uprightBottom - 0.05f, x.uprightHalfWidth, x.uprightTop), f));
      d.parts.push_back(mapped(rectPoints(-x.barHalfWidth, x.barBottom, x.barHalfWidth, x.barTop), f));
      break;
    }
    case PieceKind::bishop: line({0.10f, 1.98f}, {-0.10f, 1.72f}); break;
    case PieceKind::knight: {
      d.parts.push_back(mapped(knightOutline(), f));
      // Mane along the back of the neck, a nostril and the eye.
      line({0.40f, 0.62f}, {0.43f, 1.00f});
      d.details.lineTo(f({0.38f, 1.40f})).lineTo(f({0.24f, 1.76f})).lineTo(f({0.10f, 1.96f})).open();
      d.dots.push_back({f({-0.70f, 1.30f}), 0.035f * f.scale * kFlatStretch});
      d.dots.push_back({f(kKnightEye), kKnightEyeRadius * 1.1f * f.scale * kFlatStretch});
      break;
    }
    case PieceKind::pawn: break;
  }
  return d;
}

}  // namespace

void paintFlatPiece(Canvas& canvas, int code, Vec2 base, float squarePixels) {
  if (code < 1 || code >= kPieceCodes) return;
  PieceKind kind = kindOfCode(code);
  bool white = isWhiteCode(code);
  Frame f{base, boardScale(kind) * squarePixels};
  Drawing d = drawingOf(kind, f);
  const int w = canvas.width(), h = canvas.height();
  const Style st = styleFor(white);
  const float outline = squarePixels * 0.028f;  // half inside, half outside the silhouette

  // Parts are filled one by one: their windings differ, and a joint fill would cut holes where
  // they overlap.
  Mask body(w, h);
  for (auto& p : d.parts) body.unite(fillMask(Path().polygon(p), w, h));
  Path boundary = unionBoundary(d.parts);
  Mask ring = strokeMask(boundary, outline * 2, w, h);
  Mask outer = body;
  outer.unite(ring);
  canvas.paint(outer, st.outline);
  Mask inner = body;
  inner.subtract(ring);
  canvas.paint(inner, st.body);
  if (!white) {
    // A light edge just inside the dark outline keeps the silhouette clear on a dark square.
    Mask edge = strokeMask(boundary, outline * 2 + squarePixels * 0.035f, w, h);
    edge.subtract(ring);
    edge.intersect(body);
    canvas.paint(edge, st.edge);
  }
  Mask detail = strokeMask(d.details, squarePixels * 0.02f, w, h);
  Path dots;
  for (auto& [c, r] : d.dots) dots.circle(c, r, 24);
  detail.unite(fillMask(dots, w, h));
  detail.intersect(inner);
  canvas.paint(detail, st.detail);
}

platform::ImageData drawFlatPiece(int code, int size) {
  Canvas canvas(size, size);
  // The king is 1.65 squares tall; scaled so that it fills 88 % of the cell above a small margin.
  float squarePixels = static_cast<float>(size) * 0.88f / 1.66f;
  paintFlatPiece(canvas, code, {static_cast<float>(size) * 0.5f, static_cast<float>(size) * 0.95f}, squarePixels);
  return canvas.toImage();
}

const PieceSprites& images2D() {
  static const PieceSprites sprites = makePieceSprites(
      "flat", kFlatCellPixels, kFlatCellPixels, [](int code, platform::OffscreenRenderer*) { return drawFlatPiece(code, kFlatCellPixels); });
  return sprites;
}

}  // namespace screens::art
