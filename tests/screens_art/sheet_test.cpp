// Sheets of both piece sets, both colours, on light and dark squares, written as PNGs. The
// relief set is drawn through a CPU 3D pass here; the window test draws it through the real one.
#include <gtest/gtest.h>

#include "screens/art/flat_pieces.h"
#include "screens_art/picture_stats.h"
#include "screens_art/png_writer.h"
#include "screens/art/relief_pieces.h"
#include "screens_art/sheet.h"
#include "screens_art/soft_renderer.h"

namespace screens::art {
namespace {

using testing::alphaShare;
using testing::meanLuma;

// Makes the sprites, measures the pictures and saves them as sheets. Each piece set goes from
// makeAll through checkSet and pieceSheet to writePng, while the interface pictures are checked
// against their own handles and laid out by rowSheet. The flat set is made without a renderer; the
// other two tests pass a SoftRenderer. Of the saved sheet, only the success of writing is checked.
void checkSet(const std::array<platform::ImageData, 13>& pictures, int heightOverWidth) {
  for (int code = 1; code < 13; ++code) {
    const auto& img = pictures[static_cast<size_t>(code)];
    // A fatal failure here leaves checkSet only; the calling test carries on and still writes its
    // sheet.
    ASSERT_FALSE(img.empty()) << code;
    EXPECT_EQ(img.height, heightOverWidth * img.width) << code;
    EXPECT_GT(alphaShare(img), 0.05) << code;
  }
  // White has the odd codes and black of the same kind the next even one, so this compares 1 with
  // 2, up to 11 with 12.
  for (int white = 1; white < 13; white += 2) {
    EXPECT_GT(meanLuma(pictures[static_cast<size_t>(white)]), meanLuma(pictures[static_cast<size_t>(white + 1)]) + 60)
        << "white and black " << white << " read alike";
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
    // The floor is low because the coordinate labels are mostly transparent.
    EXPECT_GT(alphaShare(img), 0.002) << sprite->name;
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
}  // namespace screens::art
