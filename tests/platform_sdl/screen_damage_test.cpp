// What a partial redraw draws again, and which quads share a draw call: pure list logic, no GL.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/quad_batches.h"
#include "platform/sdl/screen_damage.h"

namespace {

using platform::sdl::batchQuads;
using platform::sdl::damageBetween;
using platform::sdl::DrawnQuad;
using platform::sdl::mergeRects;
using platform::sdl::PixelRect;

const PixelRect kScreen{0, 0, 540, 960};

DrawnQuad quad(float x, float y, float w, float h, uint32_t texture = 1, uint64_t version = 1) {
  DrawnQuad q;
  q.corners[0] = {x, y, 0, 1, 1, 1, 1, 1};
  q.corners[1] = {x, y + h, 0, 0, 1, 1, 1, 1};
  q.corners[2] = {x + w, y + h, 1, 0, 1, 1, 1, 1};
  q.corners[3] = {x + w, y, 1, 1, 1, 1, 1, 1};
  q.texture = texture;
  q.pixelsVersion = version;
  return q;
}

// A backdrop, a board and a label, as a frame's list.
std::vector<DrawnQuad> screen() { return {quad(0, 0, 540, 960), quad(50, 300, 440, 440), quad(100, 880, 200, 50, 2)}; }

TEST(ScreenDamage, AChangedQuadDamagesItsOldAndNewPlaceOnly) {
  EXPECT_TRUE(damageBetween(screen(), screen(), kScreen).none()) << "nothing changed";

  auto moved = screen();
  moved[2] = quad(110, 880, 200, 50, 2);
  const auto damage = damageBetween(screen(), moved, kScreen);
  ASSERT_FALSE(damage.everything);
  ASSERT_EQ(damage.rects.size(), 1u) << "the old and new places overlap: one rectangle";
  EXPECT_EQ(damage.rects[0], (PixelRect{99, 879, 311, 931})) << "both places, a pixel to spare";

  auto repainted = screen();
  repainted[2].pixelsVersion = 2;  // new text in the same place on the page
  EXPECT_EQ(damageBetween(screen(), repainted, kScreen).rects.size(), 1u);

  auto shown = screen();
  shown.insert(shown.begin() + 2, quad(60, 310, 50, 50));  // a tint over a cell
  const auto added = damageBetween(screen(), shown, kScreen);
  ASSERT_EQ(added.rects.size(), 1u);
  EXPECT_EQ(added.rects[0], (PixelRect{59, 309, 111, 361}));
}

TEST(ScreenDamage, AQuadDrawnLaterDamagesItsBoxAndTooLargeADamageRedrawsEverything) {
  // A piece lifted above its neighbours: the same quads, one of them now drawn last.
  std::vector<DrawnQuad> row{quad(0, 0, 540, 960)};
  for (int i = 0; i < 8; ++i) row.push_back(quad(static_cast<float>(i) * 50, 100, 50, 100, 1, 3));
  auto lifted = row;
  std::rotate(lifted.begin() + 3, lifted.begin() + 4, lifted.end());
  const auto reordered = damageBetween(row, lifted, kScreen);
  ASSERT_EQ(reordered.rects.size(), 1u) << "only the piece that moved in the order";
  EXPECT_EQ(reordered.rects[0], (PixelRect{99, 99, 151, 201}));

  auto turned = screen();
  turned[1] = quad(40, 290, 460, 460);
  turned.push_back(quad(0, 0, 540, 300));
  EXPECT_TRUE(damageBetween(screen(), turned, kScreen).everything) << "most of the screen changed";
}

TEST(ScreenDamage, RectanglesMergeWhereTheyOverlapAndDownToTheLimit) {
  const auto apart = mergeRects({{0, 0, 10, 10}, {100, 100, 110, 110}, {5, 5, 20, 20}, {0, 0, 0, 5}}, 4);
  ASSERT_EQ(apart.size(), 2u) << "the empty one dropped, the overlapping pair joined";
  EXPECT_EQ(apart[0], (PixelRect{0, 0, 20, 20}));

  std::vector<PixelRect> many;
  for (int i = 0; i < 12; ++i) many.push_back({i * 40, i * 70, i * 40 + 10, i * 70 + 10});
  const auto merged = mergeRects(many, 4);
  EXPECT_LE(merged.size(), 4u);
  for (const PixelRect& r : many) {
    bool inside = false;
    for (const PixelRect& m : merged) inside |= m.x0 <= r.x0 && m.y0 <= r.y0 && m.x1 >= r.x1 && m.y1 >= r.y1;
    EXPECT_TRUE(inside) << "every damaged pixel is still drawn";
  }
  for (size_t i = 0; i < merged.size(); ++i)
    for (size_t j = i + 1; j < merged.size(); ++j) EXPECT_FALSE(merged[i].overlaps(merged[j]));
}

TEST(QuadBatches, QuadsJoinTheirTexturesCallUnlessSomethingBetweenCoversThem) {
  // Buttons side by side, each with its label on top: two calls, one per texture.
  std::vector<DrawnQuad> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(quad(static_cast<float>(i) * 100, 0, 90, 50, 1));
    buttons.push_back(quad(static_cast<float>(i) * 100 + 10, 10, 70, 30, 2));
  }
  const auto two = batchQuads(buttons);
  ASSERT_EQ(two.batches.size(), 2u);
  EXPECT_EQ(two.batches[0].texture, 1u);
  EXPECT_EQ(two.batches[0].count, 5u);
  EXPECT_EQ(two.order.size(), buttons.size());

  // A label under the next button's picture must stay under it: three calls in list order.
  const std::vector<DrawnQuad> stacked{quad(0, 0, 100, 100, 1), quad(10, 10, 50, 50, 2), quad(20, 20, 50, 50, 1)};
  const auto three = batchQuads(stacked);
  ASSERT_EQ(three.batches.size(), 3u);
  EXPECT_EQ(three.order, (std::vector<uint32_t>{0, 1, 2}));

  // Quads that only share an edge do not cover each other.
  const std::vector<DrawnQuad> tiles{quad(0, 0, 50, 50, 1), quad(50, 0, 50, 50, 2), quad(100, 0, 50, 50, 1)};
  EXPECT_EQ(batchQuads(tiles).batches.size(), 2u);
}

}  // namespace
