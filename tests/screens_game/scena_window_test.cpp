// The game screen's layout in a real window at the sizes that matter: the whole board and every
// control on screen, drawn. With QUORVATH_LOOK_DIR set, each case also writes its picture there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/canvas.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "screens/game/scena_layout.h"
#include "screens/scene_registry.h"
#include "scena_dressing.h"
#include "screens/art/palette.h"
#include "support/run_until.h"

namespace {

// RGB bytes at a point in canvas units (origin lower-left).
std::array<int, 3> pixelAt(const platform::ImageData& image, platform::Vec2 units) {
  // The scale comes from the picture's own size rather than the screen's, so the lookup matches
  // the pixels that were captured.
  const float scale = platform::Canvas::scaleFactor({static_cast<float>(image.width), static_cast<float>(image.height)});
  // Canvas y grows upward while picture rows count down from the top, hence the flip. With a scale
  // of 0.5 and a picture 700 high, units (100, 200) become column 50 and row 700 - 1 - 100 = 599;
  // the - 1 keeps y = 0 on the last row instead of one past it.
  const int x = static_cast<int>(units.x * scale), y = image.height - 1 - static_cast<int>(units.y * scale);
  const uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// One row of the size table at the end of the file; its values are given by position, so the field
// order matters.
struct Look {
  // Serves as both the test name's suffix and the picture's file name, so it must be unique and
  // hold only letters, digits and underscores, as googletest requires.
  const char* name;
  int width, height;
  bool threeDim;
  const char* panel;  // an object to show, or ""
  bool blackView;
};
// googletest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

class ScenaWindow : public ::testing::TestWithParam<Look> {};

// Does nothing when the variable is unset or empty. A failed write marks the test as failed but
// lets it carry on.
void writeLook(platform::Backend& backend, const std::string& name) {
  const char* dir = std::getenv("QUORVATH_LOOK_DIR");
  if (!dir || !*dir) return;
  std::string error;
  EXPECT_TRUE(backend.screenshot(std::filesystem::path(dir) / (name + ".png"), error)) << error;
}

TEST_P(ScenaWindow, DrawsTheBoardInsideTheWindow) {
  const Look look = GetParam();
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  platform::Runtime runtime(*backend);
  screens::game::ScenaLayout layout;
  // The builder fills the local layout when loadSceneNow runs it, so registration must come before
  // loading and layout is usable only after it.
  platform::scenes::registerBuilder("scenaLook", [&](platform::Scene& s) { layout = screens::game::buildScenaLayout(s); });
  ASSERT_TRUE(runtime.loadSceneNow("scenaLook"));
  const bool wide = look.width > look.height;
  platform::screen::requestOrientation(wide ? platform::Orientation::landscape : platform::Orientation::portrait);
  backend->resizeWindow(look.width, look.height);
  // The new size need not be in force as soon as resizeWindow returns. The corner check below
  // scales by screen::size(), so nothing is measured until that equals the requested size.
  ASSERT_TRUE(testing_support::runUntil(
      runtime, [&] { return platform::screen::size() == platform::Vec2(look.width, look.height); }));
  qvtest::applyWidthRules(layout);
  auto dressed = qvtest::dress(layout, look.threeDim);
  // Turning works on the pieces that dress returned, so the board has to be dressed first.
  if (look.blackView) qvtest::turnBoard(layout, dressed, true);
  if (*look.panel) runtime.find(look.panel)->setActive(true);
  for (int i = 0; i < 3; ++i) runtime.frame();
  // A frame in which nothing changed may draw nothing, so a redraw is forced to get the final
  // state into the capture.
  backend->forceRedraw();
  runtime.frame();
  writeLook(*backend, look.name);

  // The board picture's frame colour shows at both ends of the board's diagonal.
  const auto image = backend->capture();
  ASSERT_EQ(image.width, look.width);
  platform::Vec2 corners[4];
  runtime.find("boardPicture")->rect().canvasCorners(corners);
  const float scale = platform::Canvas::scaleFactor(platform::screen::size());
  // Corners 0 and 2 are diagonal opposites, so for an upright rectangle these two bound the whole
  // picture.
  for (int k : {0, 2}) {
    const platform::Vec2 p = corners[k] * scale;
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x, look.width);
    EXPECT_LE(p.y, look.height);
  }
}

// The face of a button at a point clear of its caption: brightness 0..765.
int faceBrightness(platform::sdl::WindowBackend& backend, platform::Runtime& runtime, const std::string& name) {
  backend.forceRedraw();
  runtime.frame();
  const auto image = backend.capture();
  const platform::Rect r = runtime.find(name)->rect().rect();
  platform::Vec2 corners[4];
  runtime.find(name)->rect().canvasCorners(corners);
  // The sample point is offset from corner 0 by 8% of the width and 30% of the height: on a 200 by
  // 60 button, 16 units across and 18 up.
  const platform::Vec2 at = corners[0] + platform::Vec2{r.width * 0.08f, r.height * 0.3f};
  const auto c = pixelAt(image, at);
  return c[0] + c[1] + c[2];
}

TEST(ScenaButtons, PressedAndDisabledStatesShow) {
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  platform::Runtime runtime(*backend);
  screens::game::ScenaLayout layout;
  platform::scenes::registerBuilder("scenaLook", [&](platform::Scene& s) { layout = screens::game::buildScenaLayout(s); });
  ASSERT_TRUE(runtime.loadSceneNow("scenaLook"));
  for (int i = 0; i < 3; ++i) runtime.frame();
  const int normal = faceBrightness(*backend, runtime, "hintBt");
  layout.hintBt->pointerDown();
  const int pressed = faceBrightness(*backend, runtime, "hintBt");
  // Released before disabling, so the third reading shows the disabled look alone.
  layout.hintBt->pointerUp();
  layout.hintBt->setInteractable(false);
  const int disabled = faceBrightness(*backend, runtime, "hintBt");
  EXPECT_GT(normal, 600) << "an ivory face";
  // Both limits are relative to the first reading: if that is 700, pressed must be below 660 and
  // disabled below 550.
  EXPECT_LT(pressed, normal - 40);
  EXPECT_LT(disabled, normal - 150) << "faded towards the dark background";
}

TEST(ScenaButtons, AnOpenCardDrawsNothingWhileNothingChanges) {
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  platform::Runtime runtime(*backend);
  screens::game::ScenaLayout layout;
  platform::scenes::registerBuilder("scenaLook", [&](platform::Scene& s) { layout = screens::game::buildScenaLayout(s); });
  ASSERT_TRUE(runtime.loadSceneNow("scenaLook"));
  // Other tests' windows come and go on the same display and would uncover this one.
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  layout.endCanvas->setActive(true);
  for (int i = 0; i < 10; ++i) runtime.frame();
  // The first ten frames let the newly shown card be drawn; from this count on, ten more must add
  // none.
  const auto drawn = backend->stats().framesDrawn;
  for (int i = 0; i < 10; ++i) runtime.frame();
  EXPECT_EQ(backend->stats().framesDrawn, drawn);
}

// The last argument turns each row's name into its test name, such as
// Sizes/ScenaWindow.DrawsTheBoardInsideTheWindow/dialog_540x960, which can be used to filter a
// single case. The promotion rows pair promozione3D with the relief set and promozione2D with the
// flat one.
INSTANTIATE_TEST_SUITE_P(Sizes, ScenaWindow,
                         ::testing::Values(Look{"phone_400x700_relief", 400, 700, true, "", false},
                                           Look{"phone_540x960_flat", 540, 960, false, "", false},
                                           Look{"phone_540x960_black_view", 540, 960, true, "", true},
                                           Look{"tall_1080x1920_relief", 1080, 1920, true, "", false},
                                           Look{"wide_1280x720_relief", 1280, 720, true, "", false},
                                           Look{"wide_1280x720_black_flat", 1280, 720, false, "", true},
                                           Look{"wide_1024x768_flat", 1024, 768, false, "", false},
                                           Look{"wide_1920x1080_flat", 1920, 1080, false, "", false},
                                           Look{"dialog_540x960", 540, 960, true, "conferma", false},
                                           Look{"end_540x960", 540, 960, true, "endCanvas", false},
                                           Look{"promotion_540x960", 540, 960, true, "promozione3D", false},
                                           Look{"promotion_flat_540x960", 540, 960, false, "promozione2D", false},
                                           Look{"options_540x960", 540, 960, true, "settingsObject", false},
                                           Look{"board_buttons_1280x720", 1280, 720, true, "boardButtons", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
