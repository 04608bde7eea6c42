// The interface pictures by their pixels: the board's squares where the cell grid expects them,
// coordinates only in the frame, every glyph of the lettering drawn, the piece icons in the
// game's order, the sides told apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screens/art/board_picture.h"
#include "screens/art/button_pictures.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/letters.h"
#include "screens/art/piece_icons.h"
#include "screens_art/picture_stats.h"
#include "screens/art/relief_pieces.h"
#include "screens/art/title_pictures.h"
#include "screens/art/turn_indicators.h"

namespace screens::art {
namespace {

using platform::ImageData;
using testing::meanLuma;

bool near(const uint8_t* p, Color c) {
  return std::abs(p[0] - c.r * 255) < 3 && std::abs(p[1] - c.g * 255) < 3 && std::abs(p[2] - c.b * 255) < 3 && p[3] == 255;
}

// The middle of a square of the board picture; file and rank from 0.
const uint8_t* squareCentre(const ImageData& board, int file, int rank) {
  const float frame = kBoardSquarePixels * kBoardFrameSquares;
  const int x = static_cast<int>(frame + (static_cast<float>(file) + 0.5f) * kBoardSquarePixels);
  const int y = static_cast<int>(frame + (7.5f - static_cast<float>(rank)) * kBoardSquarePixels);
  return board.pixel(x, y);
}

TEST(BoardPicture, SquaresSitInsideTheFrameWithA1Dark) {
  const ImageData board = drawBoardPicture();
  ASSERT_EQ(board.width, kBoardPicturePixels);
  ASSERT_EQ(board.height, kBoardPicturePixels);
  struct Case {
    int file, rank;
    bool dark;
  };
  for (Case c : {Case{0, 0, true}, Case{7, 0, false}, Case{0, 7, false}, Case{7, 7, true}, Case{4, 3, false}}) {
    EXPECT_TRUE(near(squareCentre(board, c.file, c.rank), c.dark ? kDarkSquare : kLightSquare))
        << "file " << c.file << " rank " << c.rank;
  }
  EXPECT_TRUE(near(board.pixel(kBoardPicturePixels / 2, kBoardSquarePixels / 4), kFrameColour));
  EXPECT_TRUE(near(board.pixel(kBoardSquarePixels / 4, kBoardPicturePixels / 2), kFrameColour));
}

// Letters and digits stand in the frame only, so they never cover a square or its highlight.
TEST(BoardPicture, CoordinatesStayInTheFrame) {
  const int inner0 = static_cast<int>(kBoardSquarePixels * kBoardFrameSquares), inner1 = inner0 + 8 * kBoardSquarePixels;
  for (bool white : {true, false}) {
    const ImageData labels = drawCoordinateLabels(white);
    int inFrame = 0, onSquares = 0;
    for (int y = 0; y < labels.height; ++y)
      for (int x = 0; x < labels.width; ++x) {
        if (labels.pixel(x, y)[3] == 0) continue;
        bool inside = x >= inner0 && x < inner1 && y >= inner0 && y < inner1;
        ++(inside ? onSquares : inFrame);
      }
    EXPECT_GT(inFrame, 500) << white;
    EXPECT_EQ(onSquares, 0) << white;
  }
  EXPECT_NE(drawCoordinateLabels(true).rgba, drawCoordinateLabels(false).rgba);
}

// A typing slip in a glyph's strokes shows as a glyph that draws nothing.
TEST(Lettering, EveryGlyphDrawsAndOthersOnlyTakeRoom) {
  const Lettering style{.size = 24, .weight = 0.12f, .tracking = 0};
  const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (char c : glyphs) {
    Canvas canvas(48, 48);
    paintText(canvas, std::string(1, c), {24, 24}, style, Color::black());
    ImageData img = canvas.toImage();
    int ink = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) ink += img.rgba[i] > 128;
    EXPECT_GT(ink, 20) << c;
    EXPECT_EQ(img.pixel(0, 0)[3], 0) << c << " stays inside its box";
  }
  EXPECT_TRUE(textPath("?", {0, 0}, style).empty());
  EXPECT_GT(textWidth("a?b", style), textWidth("ab", style));
  EXPECT_FLOAT_EQ(textWidth("", style), 0);
}

TEST(PieceIcons, CapturedIconsFollowTheCountersOrder) {
  const auto icons = capturedPieceIcons(images2D());
  const int codes[10] = {1, 3, 5, 7, 9, 10, 8, 6, 4, 2};
  for (size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(icons[i], images2D()[static_cast<size_t>(codes[i])]) << i;
  EXPECT_EQ(capturedPieceIcons(images3D())[4], images3D()[9]);
}

// The flat promotion panel serves both sides: ivory on the left of each piece, ebony on the right.
TEST(PieceIcons, PromotionPicturesAreHalfIvoryHalfEbony) {
  const auto& pictures = promotionPictures2D();
  std::set<std::string> names;
  for (const auto& p : pictures) names.insert(p->name);
  EXPECT_EQ(names, (std::set<std::string>{"promotion_knight", "promotion_bishop", "promotion_rook", "promotion_queen"}));
  EXPECT_EQ(pictures[0]->name, "promotion_knight");
  for (PieceKind kind : {PieceKind::knight, PieceKind::bishop, PieceKind::rook, PieceKind::queen}) {
    const ImageData tile = drawPromotionPicture(kind);
    // The middle third of the tile, where the piece stands, left and right of the centre line.
    const int w = tile.width;
    EXPECT_GT(meanLuma(tile, w / 2 - w / 8, w / 2 - 2), meanLuma(tile, w / 2 + 2, w / 2 + w / 8) + 40) << kindName(kind);
  }
}

TEST(InterfaceIcons, SidesAndStatesDiffer) {
  for (bool relief : {false, true}) {
    const ImageData white = drawTurnIndicator(true, relief), black = drawTurnIndicator(false, relief);
    EXPECT_GT(meanLuma(white), meanLuma(black) + 80) << relief;
    EXPECT_EQ(white.pixel(0, 0)[3], 0);
  }
  EXPECT_NE(turnIndicator(true, false), turnIndicator(true, true));
  EXPECT_EQ(turnIndicator(false, true), turnIndicator(false, true));
  EXPECT_NE(drawEye(true).rgba, drawEye(false).rgba);
  EXPECT_NE(drawButtImg2D().rgba, drawButtImg3D(nullptr).rgba);
}

TEST(TitlePictures, OnePerLanguage) {
  std::set<std::string> names;
  std::set<std::vector<uint8_t>> pixels;
  for (const auto& s : {imageTitle(), imageTitleItalian(), imageTitleDeutsch()}) {
    EXPECT_EQ(s->width, kTitleWidth);
    EXPECT_EQ(s->height, kTitleHeight);
    names.insert(s->name);
    pixels.insert(s->make(nullptr).rgba);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(pixels.size(), 3u);
}

}  // namespace
}  // namespace screens::art
