// Sheets of both piece sets, both colours, on light and dark squares, written as PNGs. The
// relief set is drawn through a CPU 3D pass here; the window test draws it through the real one.
#include <gtest/gtest.h>

#include "view/art/flat_pieces.h"
#include "view/art/png_writer.h"
#include "view/art/relief_pieces.h"
#include "view/art/sheet.h"
#include "view/art/soft_renderer.h"

namespace view::art {
namespace {

// Mean colour of the opaque pixels, and how many there are.
struct Ink {
  double r = 0, g = 0, b = 0, alpha = 0;
};

Ink inkOf(const platform::ImageData& img) {
  Ink ink;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    double a = img.rgba[i + 3] / 255.0;
    ink.r += img.rgba[i] * a;
    ink.g += img.rgba[i + 1] * a;
    ink.b += img.rgba[i + 2] * a;
    ink.alpha += a;
  }
  if (ink.alpha > 0) {
    ink.r /= ink.alpha;
    ink.g /= ink.alpha;
    ink.b /= ink.alpha;
  }
  return ink;
}

double luma(const Ink& i) { return 0.3 * i.r + 0.59 * i.g + 0.11 * i.b; }

void checkSet(const std::array<platform::ImageData, 13>& pictures, int heightOverWidth) {
  for (int code = 1; code < 13; ++code) {
    const auto& img = pictures[static_cast<size_t>(code)];
    ASSERT_FALSE(img.empty()) << code;
    EXPECT_EQ(img.height, heightOverWidth * img.width) << code;
    EXPECT_GT(inkOf(img).alpha, 0.05 * img.width * img.height) << code;
  }
  for (int white = 1; white < 13; white += 2) {
    Ink w = inkOf(pictures[static_cast<size_t>(white)]), b = inkOf(pictures[static_cast<size_t>(white + 1)]);
    EXPECT_GT(luma(w), luma(b) + 60) << "white and black " << white << " read alike";
  }
}

TEST(PieceSheets, FlatSet) {
  auto pictures = testing::makeAll(images2D(), nullptr);
  checkSet(pictures, 1);
  EXPECT_TRUE(testing::writePng(testing::sheetFolder() / "flat_set.png", testing::pieceSheet(pictures)));
}

TEST(PictureSheets, InterfacePictures) {
  testing::SoftRenderer renderer;
  for (const auto& sprite : testing::interfaceSprites()) {
    platform::ImageData img = sprite->make(&renderer);
    ASSERT_EQ(img.width, sprite->width) << sprite->name;
    ASSERT_EQ(img.height, sprite->height) << sprite->name;
    EXPECT_GT(inkOf(img).alpha, 0.002 * img.width * img.height) << sprite->name;
  }
  EXPECT_TRUE(testing::writePng(testing::sheetFolder() / "interface_cpu.png",
                                testing::rowSheet(testing::interfaceRows(&renderer), 16)));
}

TEST(PieceSheets, ReliefSetThroughTheCpuPass) {
  testing::SoftRenderer renderer;
  auto pictures = testing::makeAll(images3D(), &renderer);
  checkSet(pictures, 2);
  EXPECT_TRUE(testing::writePng(testing::sheetFolder() / "relief_set_cpu.png", testing::pieceSheet(pictures)));
}

}  // namespace
}  // namespace view::art
