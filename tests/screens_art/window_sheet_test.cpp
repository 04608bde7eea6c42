// The art through the window's real passes (run under a test display; skipped without one): the
// relief set rendered by the 3D pass, both piece sets drawn as the game draws them (textures on
// the canvas, over light and dark squares) and read back from the window, and the interface
// pictures. Sheets are written as PNGs for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "platform/widgets.h"
#include "screens/art/board_picture.h"
#include "screens/art/flat_pieces.h"
#include "screens_art/picture_stats.h"
#include "screens_art/png_writer.h"
#include "screens/art/relief_pieces.h"
#include "screens_art/sheet.h"

namespace screens::art {
namespace {

using platform::Color;
using platform::ImageData;
using platform::Sprite;
using testing::alphaShare;
using testing::meanLuma;

#define OPEN_WINDOW_OR_SKIP(backend, w, h)                                                        \
  auto backend = platform::sdl::createWindowBackend({.width = (w), .height = (h), .vsync = false, .audio = false}); \
  if (!backend) GTEST_SKIP() << "no display for a window";

// A block of cells of one size, each a square colour with a sprite on it, rows from the top.
struct Block {
  int cellWidth, cellHeight;
  std::vector<std::vector<std::pair<Sprite, Color>>> rows;
};

// Both colours of each kind on light and on dark squares: rows white/light, white/dark,
// black/light, black/dark; one column per kind.
Block pieceBlock(const std::array<Sprite, kPieceCodes>& set, int cellWidth, int cellHeight) {
  Block block{cellWidth, cellHeight, {}};
  for (int row = 0; row < 4; ++row) {
    bool white = row < 2, light = row % 2 == 0;
    block.rows.emplace_back();
    for (int kind = 1; kind <= kPieceKinds; ++kind)
      block.rows.back().push_back({set[static_cast<size_t>(pieceCode(static_cast<PieceKind>(kind), white))],
                                   light ? kLightSquare : kDarkSquare});
  }
  return block;
}

int blockWidth(const Block& b) {
  size_t cells = 0;
  for (const auto& row : b.rows) cells = std::max(cells, row.size());
  return static_cast<int>(cells) * b.cellWidth;
}

int blockHeight(const Block& b) { return static_cast<int>(b.rows.size()) * b.cellHeight; }

// The blocks one under another from the top-left corner of the window, as canvas images: a
// plain square, then the sprite's image over it.
void buildSheet(platform::Scene& scene, const std::vector<Block>& blocks) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  const float unitsPerPixel = 1 / platform::Canvas::scaleFactor(platform::screen::size());
  const float screenHeight = static_cast<float>(platform::screen::height());
  auto place = [&](const std::string& name, float x, float top, float w, float h) -> platform::Image& {
    auto [object, image] = platform::addChild<platform::Image>(canvas, name);
    object.rect().place({0, 0}, Vec2{x, screenHeight - top - h} * unitsPerPixel, Vec2{w, h} * unitsPerPixel);
    return image;
  };
  float top = 0;
  for (const Block& block : blocks) {
    const float w = static_cast<float>(block.cellWidth), h = static_cast<float>(block.cellHeight);
    for (size_t r = 0; r < block.rows.size(); ++r)
      for (size_t c = 0; c < block.rows[r].size(); ++c) {
        const auto& [sprite, square] = block.rows[r][c];
        const float x = static_cast<float>(c) * w, y = top + static_cast<float>(r) * h;
        place("square", x, y, w, h).setColor(square);
        place(sprite->name, x, y, w, h).setSprite(sprite);
      }
    top += h * static_cast<float>(block.rows.size());
  }
}

ImageData crop(const ImageData& image, int width, int height) {
  ImageData out(std::min(width, image.width), std::min(height, image.height));
  for (int y = 0; y < out.height; ++y)
    std::copy_n(image.pixel(0, y), static_cast<size_t>(out.width) * 4, out.pixel(0, y));
  return out;
}

// Draws the blocks through the window's passes and reads them back.
ImageData drawThroughWindow(platform::sdl::WindowBackend& backend, const std::vector<Block>& blocks) {
  platform::Runtime runtime(backend);
  platform::scenes::registerBuilder("sheet", [&blocks](platform::Scene& scene) { buildSheet(scene, blocks); });
  EXPECT_TRUE(runtime.loadSceneNow("sheet"));
  runtime.frame();
  runtime.frame();
  int width = 0, height = 0;
  for (const Block& b : blocks) width = std::max(width, blockWidth(b)), height += blockHeight(b);
  return crop(backend.capture(), width, height);
}

// The pixels of a cell that differ from its square, and their mean brightness.
struct CellInk {
  double share = 0, luma = 0;
};

CellInk inkInCell(const ImageData& sheet, int x0, int y0, int w, int h, Color square) {
  const double sr = square.r * 255, sg = square.g * 255, sb = square.b * 255;
  double count = 0, luma = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint8_t* p = sheet.pixel(x, y);
      if (std::abs(p[0] - sr) + std::abs(p[1] - sg) + std::abs(p[2] - sb) < 30) continue;
      count += 1;
      luma += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    }
  return {count / (static_cast<double>(w) * h), count > 0 ? luma / count : 0};
}

// Every cell shows a piece, and white and black of a kind differ on both squares.
void checkSheet(const ImageData& sheet, const Block& block, int top) {
  ASSERT_GE(sheet.height, top + blockHeight(block));
  for (int kind = 0; kind < kPieceKinds; ++kind)
    for (int light = 0; light < 2; ++light) {
      CellInk ink[2];
      for (int white = 0; white < 2; ++white) {
        const int row = (white ? 0 : 2) + (light ? 0 : 1);
        const Color square = light ? kLightSquare : kDarkSquare;
        ink[white] = inkInCell(sheet, kind * block.cellWidth, top + row * block.cellHeight, block.cellWidth,
                               block.cellHeight, square);
        EXPECT_GT(ink[white].share, 0.04) << "kind " << kind + 1 << (white ? " white" : " black") << " row " << row;
      }
      EXPECT_GT(ink[1].luma, ink[0].luma + 40) << "kind " << kind + 1 << (light ? " on light" : " on dark");
    }
}

// The pictures themselves, made through the window's offscreen 3D pass: entry 0 transparent,
// every piece non-empty with the sprite's size and shape, white lighter than black.
void checkPictures(const std::array<Sprite, kPieceCodes>& set, platform::OffscreenRenderer& renderer,
                   int heightOverWidth) {
  EXPECT_EQ(alphaShare(set[0]->make(&renderer)), 0.0);
  for (int code = 1; code < kPieceCodes; ++code) {
    const Sprite& sprite = set[static_cast<size_t>(code)];
    const ImageData img = sprite->make(&renderer);
    ASSERT_FALSE(img.empty()) << sprite->name;
    EXPECT_EQ(img.width, sprite->width) << sprite->name;
    EXPECT_EQ(img.height, sprite->height) << sprite->name;
    EXPECT_EQ(img.height, heightOverWidth * img.width) << sprite->name;
    EXPECT_GT(alphaShare(img), 0.05) << sprite->name;
    EXPECT_EQ(img.pixel(0, 0)[3], 0) << sprite->name << ": the background is transparent";
    if (isWhiteCode(code)) {
      EXPECT_GT(meanLuma(img), meanLuma(set[static_cast<size_t>(code) + 1]->make(&renderer)) + 60) << sprite->name;
    }
  }
}

TEST(WindowSheets, ReliefSetThroughThe3DPass) {
  const int cw = kReliefCellPixels, ch = 2 * kReliefCellPixels;
  OPEN_WINDOW_OR_SKIP(backend, 6 * cw, 4 * ch);
  checkPictures(images3D(), backend->offscreenRenderer(), 2);
  const Block block = pieceBlock(images3D(), cw, ch);
  const ImageData sheet = drawThroughWindow(*backend, {block});
  checkSheet(sheet, block, 0);
  EXPECT_TRUE(testing::writePng(testing::sheetFolder() / "relief_set_window.png", sheet));
}

// The flat set at the two sizes the board is drawn at most: 120 and 40 pixels per cell.
TEST(WindowSheets, FlatSetAtTwoSizes) {
  OPEN_WINDOW_OR_SKIP(backend, 720, 760);
  checkPictures(images2D(), backend->offscreenRenderer(), 1);
  const Block large = pieceBlock(images2D(), 120, 120), small = pieceBlock(images2D(), 40, 40);
  const ImageData sheet = drawThroughWindow(*backend, {large, small});
  checkSheet(sheet, large, 0);
  checkSheet(sheet, small, blockHeight(large));
  EXPECT_TRUE(testing::writePng(testing::sheetFolder() / "flat_set_window.png", sheet));
}

TEST(WindowSheets, InterfacePicturesWithThe3DPass) {
  OPEN_WINDOW_OR_SKIP(backend, 540, 960);
  for (const Sprite& sprite : testing::interfaceSprites()) {
    const ImageData img = sprite->make(&backend->offscreenRenderer());
    ASSERT_EQ(img.width, sprite->width) << sprite->name;
    EXPECT_GT(alphaShare(img), 0.002) << sprite->name;
  }
  EXPECT_TRUE(testing::writePng(testing::sheetFolder() / "interface_window.png",
                                testing::rowSheet(testing::interfaceRows(&backend->offscreenRenderer()), 16)));
}

}  // namespace
}  // namespace screens::art
