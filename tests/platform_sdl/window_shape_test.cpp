// The window's shape: a landscape scene turns the window, a portrait one turns it back, the
// canvas follows every resize, and the size the user gave each orientation outlives the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/sdl/window_sizes.h"
#include "platform/widgets.h"
#include "test_scene.h"
#include "support/run_until.h"

namespace platform {
// GoogleTest finds PrintTo through the argument's namespace, so it must stand beside the type; in
// the unnamed namespace below, failure messages would not pick it up.
void PrintTo(Orientation o, std::ostream* os) { *os << (o == Orientation::landscape ? "landscape" : "portrait"); }
namespace sdl {
// In the nested namespace for the same reason, since that is where WindowSize lives.
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace sdl
}  // namespace platform

using namespace platform;
using platform::sdl::WindowSize;
using platform::sdl::WindowSizes;
using qvtest::Rgb;

namespace {

// The anchors are fractions of the parent, so a panel follows the canvas through each resize.
GameObject& addPanel(GameObject& canvas, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color) {
  auto& o = qvtest::addChild(canvas, name);
  o.rect().setAnchors(anchorMin, anchorMax);
  // With no size added to the anchors, the panel covers exactly the span between them.
  o.rect().setSizeDelta({0, 0});
  o.addComponent<Image>().setColor(color);
  return o;
}

// Red left half, blue right half, a green 100-unit square in the lower-left corner.
void buildHalves(Scene& scene, Orientation orientation) {
  // The orientation belongs to the scene, so loading it is what asks the window to turn.
  scene.orientation = orientation;
  auto& canvas = qvtest::addCanvas(scene);
  addPanel(canvas, "left", {0, 0}, {0.5f, 1}, Color::rgba8(255, 0, 0));
  addPanel(canvas, "right", {0.5f, 0}, {1, 1}, Color::rgba8(0, 0, 255));
  auto& marker = qvtest::addChild(canvas, "marker");
  // Created after the panels and drawn over the red one, which is why the corner shows green.
  marker.rect().place({0, 0}, {0, 0}, {100, 100});
  marker.addComponent<Image>().setColor(Color::rgba8(0, 255, 0));
}

WindowSize screenSize() { return {screen::width(), screen::height()}; }

// The display server answers a resize a little later: frames until it has.
bool framesUntil(Runtime& runtime, WindowSize wanted) {
  // False when the wait ends without the window reaching that size.
  return testing_support::runUntil(runtime, [&] { return screenSize() == wanted; });
}
// Runs one more frame after the turn and reads the orientation again, so a window that turns and
// springs straight back counts as a failure.
bool framesUntil(Runtime& runtime, Orientation wanted) {
  const bool turned = testing_support::runUntil(runtime, [&] { return screen::orientation() == wanted; });
  runtime.frame();
  return turned && screen::orientation() == wanted;
}

// The halves span the window and the square keeps 100 units of the short side / 900.
void expectCanvasFillsTheWindow(platform::sdl::WindowBackend& backend, const char* when) {
  // Compares the drawn pixels with the size the screen reports, so a canvas left at an earlier
  // size shows up as wrong colours or a size mismatch.
  const ImageData frame = backend.capture();
  ASSERT_EQ(frame.width, screen::width()) << when;
  ASSERT_EQ(frame.height, screen::height()) << when;
  // Takes frame pixels with y counted from the top, whereas pixelAtUnits counts canvas units from
  // the bottom.
  auto at = [&](int x, int y) {
    const uint8_t* p = frame.pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
  };
  // The quarter points are the middles of the two halves, far from the seam and the marker. In a
  // 400 x 300 frame they are x = 100 and x = 300 at y = 150.
  EXPECT_TRUE(qvtest::near(at(frame.width / 4, frame.height / 2), {255, 0, 0})) << when;
  EXPECT_TRUE(qvtest::near(at(frame.width * 3 / 4, frame.height / 2), {0, 0, 255})) << when;
  // Probes just inside the square's corner, then just past its right and top edges. At 400 x 300
  // the scale is 300 / 900, so the square is about 33 pixels wide: 90 units fall on pixel 30,
  // inside, and 110 on pixel 36, outside.
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, 90, 90), {0, 255, 0})) << when;
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, 110, 50), {255, 0, 0})) << when;
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, 50, 110), {255, 0, 0})) << when;
}

// Gives each test an empty settings folder of its own, so sizes saved by one test or by the real
// game cannot change where another starts.
class WindowShape : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    // The process id keeps test processes running side by side out of each other's folder.
    config = std::filesystem::temp_directory_path() / ("quorvath-window-" + std::to_string(::getpid()));
    // Process ids get reused, so a folder left by an earlier run may still be there.
    std::filesystem::remove_all(config);
    savedConfig = folders::config();
    // Must come before a test creates its window, which is when remembered sizes matter.
    folders::setConfig(config);
    scenes::registerBuilder("tall", [](Scene& s) { buildHalves(s, Orientation::portrait); });
    scenes::registerBuilder("wide", [](Scene& s) { buildHalves(s, Orientation::landscape); });
  }
  void TearDown() override {
    // Points the program back at its former folder before the temporary one is deleted.
    folders::setConfig(savedConfig);
    std::filesystem::remove_all(config);
  }
  std::filesystem::path config, savedConfig;
};

TEST_F(WindowShape, ScenesTurnTheWindowWhichRemembersTheUsersSizePerOrientation) {
  // Each size has the shape of its orientation, and neither is the other on its side, so a
  // mixed-up or merely turned size would be noticed.
  const WindowSize userPortrait{250, 450}, userLandscape{400, 300};
  {
    auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = true});
    // Skipping returns from the whole test, not just this block; TearDown still runs.
    if (!backend) GTEST_SKIP() << "no display for a window";
    Runtime runtime(*backend);
    ASSERT_TRUE(runtime.loadSceneNow("tall"));
    runtime.frame();
    const WindowSize opened = screenSize();
    ASSERT_LT(opened.width, opened.height);
    expectCanvasFillsTheWindow(*backend, "opened");

    ASSERT_TRUE(runtime.loadSceneNow("wide"));
    ASSERT_TRUE(framesUntil(runtime, Orientation::landscape));
    // No landscape size is known yet, so width and height swap: a window opened at 540 x 960 would
    // become 960 x 540.
    EXPECT_EQ(screenSize(), (WindowSize{opened.height, opened.width})) << "first turn: the portrait size on its side";
    expectCanvasFillsTheWindow(*backend, "turned to landscape");

    // Plays the part of the user dragging the window's edge, which replaces the remembered
    // landscape size.
    backend->resizeWindow(userLandscape.width, userLandscape.height);
    ASSERT_TRUE(framesUntil(runtime, userLandscape));
    expectCanvasFillsTheWindow(*backend, "after the user's resize");

    ASSERT_TRUE(runtime.loadSceneNow("tall"));
    ASSERT_TRUE(framesUntil(runtime, Orientation::portrait));
    // The landscape resize must not have touched the portrait size.
    EXPECT_EQ(screenSize(), opened) << "back to the portrait size";
    backend->resizeWindow(userPortrait.width, userPortrait.height);
    ASSERT_TRUE(framesUntil(runtime, userPortrait));

    ASSERT_TRUE(runtime.loadSceneNow("wide"));
    ASSERT_TRUE(framesUntil(runtime, Orientation::landscape));
    // The remembered 400 x 300 wins over turning the current 250 x 450 into 450 x 250.
    EXPECT_EQ(screenSize(), userLandscape) << "the user's landscape size again";
  }
  // The block has ended, so the first window is closed and both sizes must already be on disk.
  const WindowSizes saved = platform::sdl::loadWindowSizes(config / "window.json");
  EXPECT_EQ(saved, (WindowSizes{{Orientation::portrait, userPortrait}, {Orientation::landscape, userLandscape}}));

  // The next run opens at the user's portrait size.
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = true});
  // An assertion rather than a skip, since the first window has shown that there is a display.
  ASSERT_TRUE(backend);
  Runtime runtime(*backend);
  ASSERT_TRUE(runtime.loadSceneNow("tall"));
  runtime.frame();
  EXPECT_EQ(screenSize(), userPortrait);
}

TEST_F(WindowShape, APortraitSceneKeepsTheWideSizeTheUserGaveItsWindow) {
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  Runtime runtime(*backend);
  ASSERT_TRUE(runtime.loadSceneNow("tall"));
  runtime.frame();
  // Two wide sizes the scene's orientation does not match, then a tall one that it does.
  for (const WindowSize wanted : {WindowSize{1280, 720}, WindowSize{700, 400}, WindowSize{540, 960}}) {
    backend->resizeWindow(wanted.width, wanted.height);
    ASSERT_TRUE(framesUntil(runtime, wanted));
    // Well past the time a turn back would take.
    for (int i = 0; i < 90; ++i) runtime.frame();
    EXPECT_EQ(screenSize(), wanted) << "the user's size stands";
    expectCanvasFillsTheWindow(*backend, "after the user's resize of a portrait scene");
  }
  // Opening another portrait scene in a wide window leaves it wide too.
  backend->resizeWindow(1280, 720);
  ASSERT_TRUE(framesUntil(runtime, WindowSize{1280, 720}));
  // Loading a portrait scene while portrait is already in force is no change of orientation, so it
  // must not turn the window.
  ASSERT_TRUE(runtime.loadSceneNow("tall"));
  for (int i = 0; i < 90; ++i) runtime.frame();
  EXPECT_EQ(screenSize(), (WindowSize{1280, 720}));
}

TEST_F(WindowShape, ASizesFileIsCheckedBeforeUse) {
  // Each orientation is judged by itself: a portrait entry of 900 x 500 is dropped while the valid
  // landscape entry beside it is kept. A file that cannot be used gives an empty map, not an
  // error.
  struct Case {
    const char* what;
    const char* text;
    WindowSizes want;
  } cases[] = {
      {"both", R"({"portrait": [500, 900], "landscape": [900, 500]})",
       {{Orientation::portrait, {500, 900}}, {Orientation::landscape, {900, 500}}}},
      {"not JSON", "portrait 500 900", {}},
      {"a list", "[500, 900]", {}},
      {"wrong shape for its orientation", R"({"portrait": [900, 500], "landscape": [900, 500]})",
       {{Orientation::landscape, {900, 500}}}},
      {"too small and too large", R"({"portrait": [100, 900], "landscape": [99999999999, 500]})", {}},
      {"not whole numbers", R"({"portrait": [500.5, 900], "landscape": ["900", 500]})", {}},
      {"three numbers", R"({"portrait": [500, 900, 1]})", {}},
  };
  // SetUp removed the folder and no window is opened here to make it again.
  std::filesystem::create_directories(config);
  const auto file = config / "window.json";
  for (const Case& c : cases) {
    // The temporary stream empties the old file and closes at the end of the statement, so the
    // text is on disk before the next line reads it.
    std::ofstream(file) << c.text;
    EXPECT_EQ(platform::sdl::loadWindowSizes(file), c.want) << c.what;
  }
  // Also frees the name for mkfifo, which fails if the path exists.
  std::filesystem::remove(file);
  EXPECT_TRUE(platform::sdl::loadWindowSizes(file).empty()) << "no file";
  // A FIFO in its place is no file: it does not hold up the start waiting for a writer.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_TRUE(platform::sdl::loadWindowSizes(file).empty()) << "fifo";
  // Leaves nothing at the path, so the save below has to create the file itself.
  std::filesystem::remove(file);
  // With only one orientation saved, the equality also shows that loading invents no entry for the
  // other.
  const WindowSizes sizes{{Orientation::portrait, {300, 640}}};
  ASSERT_TRUE(platform::sdl::saveWindowSizes(file, sizes));
  EXPECT_EQ(platform::sdl::loadWindowSizes(file), sizes);
}

}  // namespace
