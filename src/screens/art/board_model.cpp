#include "screens/art/board_model.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "screens/art/letters.h"
#include "screens/art/mesh_builder.h"
#include "screens/art/polygon.h"

namespace screens::art {
namespace {

using platform::Color;
using platform::Material;
using platform::MaterialHandle;
using platform::MeshHandle;

constexpr float kTableTop = -kBoardDepth;

MaterialHandle wood(std::string name, Color color, float specular, float shininess) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->baseColor = color;
  m->specular = specular;
  m->shininess = shininess;
  // Flat faces: lit at their corners, which spares the software renderer most of a frame.
  m->perVertexLight = true;
  return m;
}

MeshHandle squares(bool light) {
  MeshBuilder b;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      if (((col + riga) % 2 == 1) != light) continue;
      // a1 (col 0, riga 0) is dark; file a is at +x, rank 1 at -z.
      const float x0 = 3.0f - static_cast<float>(col), z0 = static_cast<float>(riga) - 4.0f;
      b.box({x0, -0.05f, z0}, {x0 + 1, 0, z0 + 1});
    }
  return std::make_shared<platform::Mesh>(b.build(light ? "light squares" : "dark squares", 30));
}

MeshHandle frame() {
  MeshBuilder b;
  const float in = 4.0f, out = in + kBoardFrameWidth, bevel = 0.06f;
  // Four rails, each with a bevelled inner lip, over a body under the whole board.
  b.box({-out, -kBoardDepth, -out}, {out, -0.05f, out});
  b.box({-out, -0.05f, -out}, {out, kBoardFrameRise - bevel, -in});
  b.box({-out, -0.05f, in}, {out, kBoardFrameRise - bevel, out});
  b.box({-out, -0.05f, -in}, {-in, kBoardFrameRise - bevel, in});
  b.box({in, -0.05f, -in}, {out, kBoardFrameRise - bevel, in});
  const float top = kBoardFrameRise, lip = in + bevel;
  b.box({-out, top - bevel, -out}, {out, top, -lip});
  b.box({-out, top - bevel, lip}, {out, top, out});
  b.box({-out, top - bevel, -lip}, {-lip, top, lip});
  b.box({lip, top - bevel, -lip}, {out, top, lip});
  // The bevel: a slope from the top down to the squares on each side.
  const float y0 = top - bevel, y1 = top;
  b.quad({-lip, y1, -lip}, {lip, y1, -lip}, {in, y0, -in}, {-in, y0, -in});
  b.quad({lip, y1, lip}, {-lip, y1, lip}, {-in, y0, in}, {in, y0, in});
  b.quad({-lip, y1, lip}, {-lip, y1, -lip}, {-in, y0, -in}, {-in, y0, in});
  b.quad({lip, y1, -lip}, {lip, y1, lip}, {in, y0, in}, {in, y0, -in});
  return std::make_shared<platform::Mesh>(b.build("board frame", 40));
}

// One stroke segment as a thin flat bar on the frame's top (x, z in board units).
void bar(MeshBuilder& b, Vec2 p, Vec2 q, float width, float y) {
  const Vec2 d = q - p;
  const float length = std::hypot(d.x, d.y);
  const Vec2 unit = length < 1e-5f ? Vec2(1, 0) : d / length;  // a dot: a square of the width
  const Vec2 n = Vec2(-unit.y, unit.x) * (width / 2);
  const Vec2 e = unit * (width / 2);  // the ends reach half a width past each point
  const Vec2 a = p - e + n, bb = p - e - n, c = q + e - n, dd = q + e + n;
  b.quad({a.x, y, a.y}, {dd.x, y, dd.y}, {c.x, y, c.y}, {bb.x, y, bb.y});
}

// The text's strokes, centred on `centre`, reading along `along` with its up towards `up`.
void inlayText(MeshBuilder& b, const std::string& text, Vec2 centre, Vec2 along, Vec2 up, float capHeight) {
  Lettering style;
  style.size = 100;
  style.weight = 0.13f;
  const float width = textWidth(text, style);
  const Path path = textPath(text, {-width / 2, style.size / 2}, style);  // pixels, y down
  const float scale = capHeight / style.size;
  auto place = [&](Vec2 p) { return centre + along * (p.x * scale) - up * (p.y * scale); };
  const float y = kBoardFrameRise + 0.002f;
  // Curves sampled for pictures many times this size: thinned to within a hundredth of the
  // letter's height, a fraction of a pixel on the board, at half the triangles.
  for (const auto& contour : path.contours) {
    const auto pts = simplified(contour.points, style.size * 0.01f);
    if (pts.size() == 1) bar(b, place(pts[0]), place(pts[0]), style.weight * capHeight, y);
    for (size_t i = 1; i < pts.size(); ++i) bar(b, place(pts[i - 1]), place(pts[i]), style.weight * capHeight, y);
    if (contour.closed && pts.size() > 2) bar(b, place(pts.back()), place(pts.front()), style.weight * capHeight, y);
  }
}

MeshHandle coordinates() {
  MeshBuilder b;
  const float rail = 4.0f + kBoardFrameWidth / 2, cap = 0.3f;
  for (int i = 0; i < 8; ++i) {
    const float file = 3.5f - static_cast<float>(i);  // a at +x
    const float rank = static_cast<float>(i) - 3.5f;  // 1 at -z
    const std::string letter(1, static_cast<char>('a' + i)), digit(1, static_cast<char>('1' + i));
    // White's letters read from white's side, black's from black's; the digits likewise.
    inlayText(b, letter, {file, -rail}, {-1, 0}, {0, 1}, cap);
    inlayText(b, letter, {file, rail}, {1, 0}, {0, -1}, cap);
    inlayText(b, digit, {rail, rank}, {-1, 0}, {0, 1}, cap);
    inlayText(b, digit, {-rail, rank}, {1, 0}, {0, -1}, cap);
  }
  return std::make_shared<platform::Mesh>(b.build("board coordinates", 80));
}

MeshHandle table() {
  MeshBuilder b;
  b.box({-16, kTableTop - 0.6f, -9}, {16, kTableTop, 22});
  return std::make_shared<platform::Mesh>(b.build("table", 30));
}

}  // namespace

const BoardModel& boardModel() {
  static const BoardModel model = [] {
    BoardModel m;
    m.lightSquares = squares(true);
    m.darkSquares = squares(false);
    m.frame = frame();
    m.coordinates = coordinates();
    m.table = table();
    m.lightWood = wood("maple", Color::rgba8(226, 196, 148), 0.18f, 40);
    m.darkWood = wood("walnut", Color::rgba8(116, 72, 42), 0.2f, 40);
    m.frameWood = wood("mahogany", Color::rgba8(86, 44, 26), 0.3f, 48);
    m.inlay = wood("inlay", Color::rgba8(232, 214, 170), 0.35f, 60);
    m.tableWood = wood("table", Color::rgba8(52, 36, 28), 0.08f, 16);
    return m;
  }();
  return model;
}

MeshHandle contactShadowMesh() {
  static const MeshHandle mesh = [] {
    // One disc fading from the middle to nothing at the rim: rings of (radius, share of the
    // material's alpha), a fan in the middle and strips between the rings.
    constexpr int kSegments = 16;  // the rim fades out, so its corners do not show
    constexpr std::array<std::pair<float, float>, 4> kRings{{{0.0f, 1.0f}, {0.5f, 0.85f}, {0.8f, 0.42f}, {0.95f, 0.0f}}};
    constexpr float kHeight = 0.005f;
    auto m = std::make_shared<platform::Mesh>();
    m->name = "contact shadow";
    m->positions.push_back({0, kHeight, 0});
    m->alphas.push_back(kRings[0].second);
    for (size_t ring = 1; ring < kRings.size(); ++ring)
      for (int s = 0; s < kSegments; ++s) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments, r = kRings[ring].first;
        m->positions.push_back({r * std::cos(a), kHeight, r * std::sin(a)});
        m->alphas.push_back(kRings[ring].second);
      }
    m->normals.assign(m->positions.size(), Vec3(0, 1, 0));
    auto at = [](size_t ring, int s) { return static_cast<uint32_t>(1 + (ring - 1) * kSegments + (s % kSegments)); };
    // Counter-clockwise seen from above (+y): angles grow from +x towards +z, so a triangle
    // runs from the larger angle to the smaller.
    for (int s = 0; s < kSegments; ++s) m->indices.insert(m->indices.end(), {0, at(1, s + 1), at(1, s)});
    for (size_t ring = 1; ring + 1 < kRings.size(); ++ring)
      for (int s = 0; s < kSegments; ++s)
        m->indices.insert(m->indices.end(), {at(ring, s), at(ring, s + 1), at(ring + 1, s + 1), at(ring, s), at(ring + 1, s + 1), at(ring + 1, s)});
    return MeshHandle(std::move(m));
  }();
  return mesh;
}

MaterialHandle contactShadowMaterial() {
  static const MaterialHandle material = [] {
    auto m = std::make_shared<Material>();
    m->name = "contact shadow";
    m->baseColor = Color{0.05f, 0.03f, 0.02f, 0.5f};
    m->unlit = true;
    return m;
  }();
  return material;
}

}  // namespace screens::art
