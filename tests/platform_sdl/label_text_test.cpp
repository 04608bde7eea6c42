// Labels look as SDL_ttf draws their text: glyph shapes, spacing, ink left of the pen, accents,
// weight, line breaks and line alignment, read back from the window and laid over SDL_ttf's own
// rendering.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/widgets.h"
#include "test_scene.h"

using namespace platform;

namespace {

// Box of the pixels brighter than a threshold, in a picture read by `level(x, y)`.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
};

template <typename Level>
Box inkBox(int width, int height, Level level) {
  Box b;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (level(x, y) > 40) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
  return b;
}

struct Case {
  const char* text;
  int fontSize;
  bool bold, wrap;
  TextAnchor alignment = TextAnchor::upperLeft;
};

int wrappedAlign(TextAnchor a) {
  return a == TextAnchor::upperLeft ? TTF_WRAPPED_ALIGN_LEFT
         : a == TextAnchor::upperRight ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
}

TEST(LabelText, LooksAsSdlTtfDrawsIt) {
  QV_OPEN_WINDOW(backend);
  ASSERT_TRUE(TTF_WasInit());
  const Case cases[] = {
      {"Quorvath", 40, false, false},
      {"jolly gyp", 40, false, false},  // starts with ink left of the pen
      {"Tō àèìòù Wa", 30, false, false},
      {"Scacco matto!", 30, true, false},
      {"Mossa dello scacco matto", 30, false, true},  // broken into lines 300 units wide
      {"Mossa\nB", 30, false, false},
      {"Mossa\nB", 30, false, false, TextAnchor::upperCenter},
      {"Mossa dello scacco matto", 30, false, true, TextAnchor::upperCenter},
      {"Mossa dello scacco matto", 30, true, true, TextAnchor::upperRight},
      {"Superlunghissimaparola e poi", 30, false, true, TextAnchor::upperRight},  // broken mid-word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Runtime runtime(*backend);
    const Rect rect{100, 300, 300, 300};
    qvtest::showScene(runtime, [&](Scene& scene) {
      auto& canvas = qvtest::addCanvas(scene);
      auto& o = qvtest::addChild(canvas, "label");
      o.rect().place({0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
      auto& label = o.addComponent<Label>();
      label.setText(c.text);
      label.setFontSize(static_cast<float>(c.fontSize));
      label.setBold(c.bold);
      label.setWrap(c.wrap);
      label.setAlignment(c.alignment);
      label.setColor(Color::white());
    });
    const ImageData frame = backend->capture();
    const float scale = Canvas::scaleFactor({static_cast<float>(frame.width), static_cast<float>(frame.height)});
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(c.fontSize) * scale));
    TTF_Font* font = TTF_OpenFont(c.bold ? QV_TEST_FONT_BOLD : QV_TEST_FONT_REGULAR, pixelSize);
    ASSERT_TRUE(font);
    const SDL_Color white{255, 255, 255, 255};
    const auto wrap = c.wrap ? static_cast<Uint32>(std::floor(rect.width * scale)) : 0u;
    TTF_SetFontWrappedAlign(font, wrappedAlign(c.alignment));
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, c.text, white, wrap);
    ASSERT_TRUE(raw);
    SDL_Surface* want = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    TTF_CloseFont(font);
    auto wantLevel = [&](int x, int y) { return static_cast<const uint8_t*>(want->pixels)[y * want->pitch + x * 4 + 3]; };
    auto gotLevel = [&](int x, int y) { return static_cast<int>(frame.pixel(x, y)[0]); };

    // Both pictures laid over each other by their ink: every pixel alike.
    const Box wantBox = inkBox(want->w, want->h, wantLevel);
    const Box gotBox = inkBox(frame.width, frame.height, gotLevel);
    ASSERT_FALSE(wantBox.empty());
    ASSERT_FALSE(gotBox.empty());
    EXPECT_EQ(gotBox.x1 - gotBox.x0, wantBox.x1 - wantBox.x0);
    EXPECT_EQ(gotBox.y1 - gotBox.y0, wantBox.y1 - wantBox.y0);
    int worst = 0;
    for (int y = wantBox.y0; y <= wantBox.y1; ++y)
      for (int x = wantBox.x0; x <= wantBox.x1; ++x) {
        const int gx = gotBox.x0 + x - wantBox.x0, gy = gotBox.y0 + y - wantBox.y0;
        if (gx < frame.width && gy < frame.height) worst = std::max(worst, std::abs(gotLevel(gx, gy) - wantLevel(x, y)));
      }
    EXPECT_LE(worst, 3);
    // The block sits at the top of the rectangle, to its left, middle or right.
    const float blockWidth = static_cast<float>(want->w) / scale;
    const float left = c.alignment == TextAnchor::upperLeft     ? rect.x
                       : c.alignment == TextAnchor::upperRight ? rect.x + rect.width - blockWidth
                                                               : rect.x + (rect.width - blockWidth) / 2;
    EXPECT_LE(std::abs(gotBox.x0 - wantBox.x0 - static_cast<int>(std::lround(left * scale))), 1);
    EXPECT_LE(std::abs(gotBox.y0 - wantBox.y0 - (frame.height - static_cast<int>(std::lround((rect.y + rect.height) * scale)))), 1);
    SDL_FreeSurface(want);
  }
}

}  // namespace
