// quorvath-icons: draws the desktop icon in several sizes from the game's own art (a white
// knight of the flat set on four squares of the board, in a rounded frame) and writes
// <folder>/<size>x<size>/apps/quorvath.png, the layout of an icon theme. Run at build time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sdl/screenshot.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/palette.h"

namespace {

using platform::ImageData;

void put(ImageData& image, int x, int y, platform::Color c, float coverage) {
  uint8_t* p = image.pixel(x, y);
  const float a = c.a * coverage;
  const float dst = p[3] / 255.0f;
  const float out = a + dst * (1 - a);
  auto blend = [&](int i, float src) {
    const float d = p[i] / 255.0f;
    p[i] = static_cast<uint8_t>(std::lround(out > 0 ? (src * a + d * dst * (1 - a)) / out * 255 : 0));
  };
  blend(0, c.r);
  blend(1, c.g);
  blend(2, c.b);
  p[3] = static_cast<uint8_t>(std::lround(out * 255));
}

// Inside a rounded square of `size` with corner radius `r`, as a coverage 0..1 (one pixel of smoothing).
float roundedCoverage(float x, float y, float size, float r) {
  const float cx = std::clamp(x, r, size - r), cy = std::clamp(y, r, size - r);
  const float d = std::hypot(x - cx, y - cy);
  return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

ImageData drawIcon(int size) {
  ImageData icon(size, size);
  const float s = static_cast<float>(size);
  const float frame = s * 0.07f, radius = s * 0.16f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float outer = roundedCoverage(px, py, s, radius);
      if (outer <= 0) continue;
      put(icon, x, y, screens::art::kFrameColour, outer);
      const float inner = roundedCoverage(px - frame, py - frame, s - 2 * frame, radius - frame);
      if (inner <= 0) continue;
      const bool light = ((px - frame) < (s / 2 - frame) * 1) == ((py - frame) < (s / 2 - frame) * 1);
      put(icon, x, y, light ? screens::art::kLightSquare : screens::art::kDarkSquare, inner);
    }
  const int pieceSize = static_cast<int>(s * 0.86f);
  const ImageData knight = screens::art::drawFlatPiece(screens::art::pieceCode(screens::art::PieceKind::knight, true), pieceSize);
  const int offset = (size - pieceSize) / 2;
  for (int y = 0; y < knight.height; ++y)
    for (int x = 0; x < knight.width; ++x) {
      const uint8_t* k = knight.pixel(x, y);
      if (k[3] == 0) continue;
      put(icon, x + offset, y + offset, platform::Color::rgba8(k[0], k[1], k[2]), k[3] / 255.0f);
    }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvath-icons FOLDER\n");
    return 2;
  }
  for (int size : {32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    const std::filesystem::path file = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps" / "quorvath.png";
    std::string error;
    if (!platform::sdl::writePng(drawIcon(size), file, error)) {
      std::fprintf(stderr, "quorvath-icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
