// Atlas pages: pictures keep their pixels through removals, repacking and new pages; large ones
// get their own texture; a changed picture keeps its place while it fits there; and a screen of
// sprites, plain images and labels draws in one call.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/sdl/texture_atlas.h"
#include "platform/widgets.h"
#include "test_scene.h"

using namespace platform;
using platform::sdl::TextureAtlas;
using platform::sdl::TextureRegion;

namespace {

// Red carries the shade, green its complement, and blue is 7 in the first column and 99 elsewhere:
// shade 60 gives (60, 195, 7) at x = 0 and (60, 195, 99) beside it. A box read one column off
// therefore shows up at its left corners, and a neighbour's pixels show up by their shade.
ImageData solid(int w, int h, uint8_t shade) {
  ImageData image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = shade, p[1] = static_cast<uint8_t>(255 - shade), p[2] = static_cast<uint8_t>(x == 0 ? 7 : 99), p[3] = 255;
    }
  return image;
}

// The texture's pixels as GL has them (rows as uploaded).
ImageData readBack(const sdl::Texture& texture, int level = 0) {
  // Each level halves both sides but stops at one, so a 256-pixel page is 16 pixels wide at level
  // 4. glGetTexImage takes no buffer size and writes the whole level, so the image must be sized
  // to it first.
  ImageData image(std::max(1, texture.width >> level), std::max(1, texture.height >> level));
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

// Every corner and the centre of the picture's box hold its pixels.
::testing::AssertionResult holds(const TextureRegion& region, const ImageData& picture) {
  if (!region.texture) return ::testing::AssertionFailure() << "no texture";
  const ImageData page = readBack(*region.texture);
  // Texture coordinates go back to whole pixels by rounding: a product such as 32.9999 has to give
  // 33, where a plain cast would give 32 and shift the box.
  const int x0 = static_cast<int>(std::lround(region.uvMin.x * static_cast<float>(page.width)));
  const int y0 = static_cast<int>(std::lround(region.uvMin.y * static_cast<float>(page.height)));
  const int x1 = static_cast<int>(std::lround(region.uvMax.x * static_cast<float>(page.width)));
  const int y1 = static_cast<int>(std::lround(region.uvMax.y * static_cast<float>(page.height)));
  // The size is compared before any pixel, because the offsets below are taken from the picture
  // and only stay inside the box when both sizes agree.
  if (x1 - x0 != picture.width || y1 - y0 != picture.height)
    return ::testing::AssertionFailure() << "box " << x1 - x0 << "x" << y1 - y0;
  for (auto [px, py] : {std::pair{0, 0}, {picture.width - 1, 0}, {0, picture.height - 1},
                        {picture.width - 1, picture.height - 1}, {picture.width / 2, picture.height / 2}})
    if (std::memcmp(page.pixel(x0 + px, y0 + py), picture.pixel(px, py), 4) != 0)
      return ::testing::AssertionFailure() << "pixel " << px << "," << py;
  return ::testing::AssertionSuccess();
}

TEST(TextureAtlas, PicturesKeepTheirPixelsThroughRemovalsRepackingAndNewPages) {
  // The window comes first because the textures need its GL context. Being declared before the
  // atlas, it is also destroyed after it.
  QV_OPEN_WINDOW(backend);
  // A small page: four 30-pixel pictures with their padding fill a row of it.
  TextureAtlas atlas({.pageSize = 128, .largest = 64, .padding = 1, .extrude = false, .align = 1, .mipmaps = false});
  // What the atlas should hold, by id: each add and remove is mirrored here, so the pixels can be
  // compared at the end.
  std::map<TextureAtlas::Id, ImageData> live;
  uint8_t shade = 10;
  auto add = [&](int w, int h) {
    // The shade wraps at 256, but 13 shares no factor with 256, so it repeats only after 256
    // pictures. The 77 added here all differ, and one picture found in another's place fails.
    ImageData picture = solid(w, h, shade += 13);
    const TextureAtlas::Id id = atlas.add(picture);
    EXPECT_NE(id, 0u);
    live[id] = std::move(picture);
    return id;
  };
  // Even with a pixel of padding on both sides each picture takes 32 by 32, so sixteen fit the
  // 128-pixel page as four rows of four.
  for (int i = 0; i < 16; ++i) add(30, 30);
  EXPECT_EQ(atlas.pageCount(), 1u);
  // Churn as changing labels do: one out here and there, one in, many times over.
  for (int round = 0; round < 60; ++round) {
    // Sixteen pictures are live at the start of each round, and steps of 7 modulo 16 (0, 7, 14, 5,
    // ...) reach every position in the map, so the holes open all over the page.
    auto out = std::next(live.begin(), static_cast<long>((round * 7) % live.size()));
    // The atlas is told first: erasing the map entry invalidates the iterator that holds the id.
    atlas.remove(out->first);
    live.erase(out);
    // Widths run from 20 to 29, never more than the first pictures' 30, so the live pictures never
    // need more area than at the start.
    add(20 + round % 10, 30);
  }
  EXPECT_LE(atlas.pageCount(), 2u) << "holes are packed again rather than new pages made";
  // Regions are asked for afresh here, since packing again may have moved any picture.
  for (auto& [id, picture] : live) EXPECT_TRUE(holds(atlas.region(id), picture)) << "picture " << id;

  const TextureAtlas::Id large = add(100, 20);
  const TextureRegion region = atlas.region(large);
  ASSERT_TRUE(region.texture);
  EXPECT_EQ(region.texture->width, 100) << "a picture too large for a page's share has its own texture";
  EXPECT_TRUE(holds(region, live[large]));

  atlas.remove(large);
  EXPECT_FALSE(atlas.region(large).texture);
  EXPECT_EQ(atlas.add(ImageData()), 0u);
  // The large picture is gone from the atlas but still in the map, hence one less. The empty
  // picture got id 0 and is not counted.
  EXPECT_EQ(atlas.pictureCount(), live.size() - 1);
}

TEST(TextureAtlas, PagesGrowAroundTheirPicturesAndEachLevelHoldsThem) {
  QV_OPEN_WINDOW(backend);
  // As the sprites' pages, scaled down: 16 pixels of edge, places on multiples of 16, 4 levels below.
  TextureAtlas atlas({.pageSize = 256, .firstPageSize = 64, .largest = 128, .padding = 16, .extrude = true,
                      .align = 16, .mipmaps = true});
  // With 16 pixels of edge on each side the small pictures take 48: one fits a 64-pixel page,
  // while two side by side need 96 and so a page of 128. The large one takes 90 + 32 = 122, which
  // no longer fits beside them, and the page grows to 256.
  const ImageData small = solid(16, 16, 60), second = solid(16, 16, 90), large = solid(90, 90, 200);
  const TextureAtlas::Id a = atlas.add(small);
  EXPECT_EQ(atlas.region(a).texture->width, 64);
  const uint64_t before = atlas.generation();
  const TextureAtlas::Id b = atlas.add(second);
  EXPECT_EQ(atlas.region(a).texture->width, 128) << "the second picture did not fit: the page doubled";
  EXPECT_GT(atlas.generation(), before) << "the first picture's coordinates changed";
  const TextureAtlas::Id c = atlas.add(large);
  EXPECT_EQ(atlas.region(a).texture->width, 256);
  EXPECT_EQ(atlas.pageCount(), 1u);
  for (auto [id, picture] : {std::pair{a, &small}, {b, &second}, {c, &large}}) {
    const TextureRegion region = atlas.region(id);
    EXPECT_TRUE(holds(region, *picture)) << "picture " << id;
    // The centre of each picture keeps its colour down to the smallest level (1/16).
    for (int level = 1; level <= 4; ++level) {
      const ImageData page = readBack(*region.texture, level);
      // The width scales both axes, which relies on the page being square. A picture at 16 to 32
      // on a 256-pixel page has its centre at 24, which is 1.5 at level 4 and so texel 1.
      const Vec2 centre = (region.uvMin + region.uvMax) / 2.0f * static_cast<float>(page.width);
      const uint8_t* texel = page.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
      // Blue is left out because the first column's 7 is averaged into it on the way down. Red and
      // green are uniform across the picture, so only rounding can move them.
      EXPECT_NEAR(texel[0], picture->pixel(8, 8)[0], 1) << "picture " << id << " level " << level;
      EXPECT_NEAR(texel[1], picture->pixel(8, 8)[1], 1) << "picture " << id << " level " << level;
    }
  }
}

TEST(Mipmaps, EachPixelIsTheMeanOfTheFourItCovers) {
  ImageData picture(3, 2);
  const uint8_t values[] = {0, 100, 201, 40, 60, 255};  // red of each pixel, rows from the top
  // The third column holds 201 and 255, so letting it into the mean would push the result well
  // above 50.
  for (int i = 0; i < 6; ++i) *picture.pixel(i % 3, i / 3) = values[i];
  const ImageData half = sdl::halved(picture);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.pixel(0, 0)[0], 50) << "(0 + 100 + 40 + 60) / 4; the odd column is left to the next level";
  const ImageData line = sdl::halved(sdl::halved(ImageData(4, 1)));
  EXPECT_EQ(line.width, 1);
  EXPECT_EQ(line.height, 1) << "a side of one stays one";
}

TEST(TextureAtlas, AChangedPictureKeepsItsPlaceWhileItFitsThere) {
  QV_OPEN_WINDOW(backend);
  TextureAtlas atlas({.pageSize = 128, .largest = 64, .padding = 1, .extrude = false, .align = 1, .mipmaps = false});
  const TextureAtlas::Id id = atlas.add(solid(30, 20, 40));
  const TextureAtlas::Id neighbour = atlas.add(solid(30, 20, 80));
  const TextureRegion first = atlas.region(id);

  const ImageData smaller = solid(24, 20, 120);
  EXPECT_EQ(atlas.replace(id, smaller), id);
  EXPECT_EQ(atlas.region(id).uvMin, first.uvMin) << "same place";
  EXPECT_TRUE(holds(atlas.region(id), smaller));
  // Going back to 30 wide only works in place if the atlas remembers the size first taken, not the
  // 24 of the picture in between.
  const ImageData back = solid(30, 20, 130);
  EXPECT_EQ(atlas.replace(id, back), id) << "the place keeps the size it was taken with";
  EXPECT_EQ(atlas.region(id).uvMin, first.uvMin);
  EXPECT_TRUE(holds(atlas.region(id), back));

  const ImageData wider = solid(40, 20, 160);
  // The returned id is the one to use from here on; the test does not assume that it equals the
  // old one. At 40 wide the picture is still below the limit of 64.
  const TextureAtlas::Id moved = atlas.replace(id, wider);
  EXPECT_NE(atlas.region(moved).uvMin, first.uvMin) << "too wide for its place: elsewhere";
  EXPECT_TRUE(holds(atlas.region(moved), wider));
  EXPECT_TRUE(holds(atlas.region(neighbour), solid(30, 20, 80))) << "its neighbour is untouched";
  EXPECT_EQ(atlas.pictureCount(), 2u);

  const ImageData fresh = solid(10, 10, 200);
  // Id 0 stands for no picture, so replacing it adds one, just as an empty picture below gives 0
  // back.
  const TextureAtlas::Id added = atlas.replace(0, fresh);
  EXPECT_NE(added, 0u);
  EXPECT_TRUE(holds(atlas.region(added), fresh));
  EXPECT_EQ(atlas.replace(added, ImageData()), 0u) << "an empty picture removes it";
  EXPECT_FALSE(atlas.region(added).texture);
  EXPECT_EQ(atlas.pictureCount(), 2u);
}

// Each image's label covers it, yet the images draw in one call and the labels in another: a
// quad joins the call of its page when nothing drawn in between overlaps it.
TEST(TextureAtlas, SpritesPlainImagesAndLabelsDrawInOneCallPerPage) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, [](Scene& scene) {
    auto& canvas = qvtest::addCanvas(scene);
    // Eight columns and five rows, 110 units apart and 100 wide, leave gaps of 10, so no image or
    // label touches those of another cell.
    for (int i = 0; i < 40; ++i) {
      auto& o = qvtest::addChild(canvas, "image" + std::to_string(i));
      o.rect().place({0, 0}, {static_cast<float>(i % 8) * 110, static_cast<float>(i / 8) * 110}, {100, 100});
      auto& image = o.addComponent<Image>();
      if (i % 2) {
        // The painter captures the index by value, so it does not depend on the loop variable
        // still being there when it runs.
        image.setSprite(makeSprite("s" + std::to_string(i), 32, 32, [i](OffscreenRenderer*) {
          return solid(32, 32, static_cast<uint8_t>(i * 5));
        }));
      }
      auto& text = qvtest::addChild(o, "label");
      text.rect().stretchToParent();
      text.addComponent<Label>().setText(std::to_string(i));
    }
  });
  const auto stats = backend->stats();
  EXPECT_EQ(stats.quads, 80u);
  EXPECT_EQ(stats.batches, 2u) << "the sprite page, then the text page";
  const ImageData frame = backend->capture();
  // Image 1 spans 110 to 210 units, so x = 130 is a fifth of the way in, about column 6 of 32 and
  // clear of the first column's blue. Its shade is 1 * 5, giving (5, 250, 99).
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, 130, 20), {5, 250, 99})) << "sprite 1";
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, 5, 5), {255, 255, 255})) << "plain image 0";
}

}  // namespace
