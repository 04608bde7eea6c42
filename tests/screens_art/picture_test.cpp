// The sprite tables as handles: sizes, names, caching; and the pixels of the flat recipes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screens/art/flat_pieces.h"
#include "screens_art/picture_stats.h"
#include "screens/art/relief_pieces.h"

namespace screens::art {
namespace {

using testing::alphaShare;

// Looks at the flat and relief tables first as handles, by size, name and identity, without making
// a picture. The later tests call make with a null renderer and measure how much of the result is
// covered. Both tables are indexed by piece code, with 0 for the empty square.
TEST(PieceSets, AreCachedHandlesWithTheirShapes) {
  struct Row {
    const std::array<platform::Sprite, kPieceCodes>& sprites;
    int heightOverWidth;
  };
  for (const Row& row : {Row{images2D(), 1}, Row{images3D(), 2}}) {
    std::set<std::string> names;
    for (const auto& s : row.sprites) {
      ASSERT_TRUE(s);
      ASSERT_TRUE(s->make);
      EXPECT_GT(s->width, 0);
      EXPECT_EQ(s->height, row.heightOverWidth * s->width) << s->name;
      names.insert(s->name);
    }
    // The set drops duplicates, so two codes sharing a name would give fewer than one empty square
    // plus twelve pieces.
    EXPECT_EQ(names.size(), 13u);
  }
  EXPECT_EQ(images2D()[5], images2D()[5]);
  // Compares addresses: a table rebuilt or copied on each call would fail even with equal
  // contents.
  EXPECT_EQ(&images3D(), &images3D());
  EXPECT_NE(images2D()[1]->name, images3D()[1]->name);
}

TEST(PieceSets, NamesFollowThePieceCodes) {
  EXPECT_EQ(images2D()[0]->name, "flat_empty");
  EXPECT_EQ(images2D()[1]->name, "flat_white_pawn");
  EXPECT_EQ(images2D()[6]->name, "flat_black_knight");
  EXPECT_EQ(images3D()[9]->name, "relief_white_queen");
  EXPECT_EQ(images3D()[12]->name, "relief_black_king");
}

TEST(FlatSet, EmptySquareIsTransparentAndPiecesAreNot) {
  EXPECT_EQ(alphaShare(images2D()[0]->make(nullptr)), 0.0);
  for (int code = 1; code < kPieceCodes; ++code) {
    platform::ImageData img = images2D()[static_cast<size_t>(code)]->make(nullptr);
    EXPECT_EQ(img.width, kFlatCellPixels);
    double c = alphaShare(img);
    // The two bounds catch a piece that is barely drawn and one that floods its cell.
    EXPECT_GT(c, 0.08) << code;
    EXPECT_LT(c, 0.6) << code;
  }
}

// Without a 3D pass the relief recipe still gives a picture: the flat drawing in the tall frame.
TEST(ReliefSet, WithoutARendererFallsBackToTheFlatDrawing) {
  platform::ImageData img = images3D()[11]->make(nullptr);
  EXPECT_EQ(img.width, kReliefCellPixels);
  EXPECT_EQ(img.height, 2 * kReliefCellPixels);
  EXPECT_GT(alphaShare(img), 0.05);
  // The empty square must stay fully clear on this path too.
  EXPECT_EQ(alphaShare(images3D()[0]->make(nullptr)), 0.0);
}

}  // namespace
}  // namespace screens::art
