// The 3D screen in a real window at 1280 x 720: the e2 model stands on the pixels of cell "41" in
// both views, and an unchanged scene is not drawn again. With QUORVATH_LOOK_DIR set, it also
// writes the screen from white's side, with a piece selected, in the middle of a board turn and
// from black's side.
#include <epoxy/gl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene3d.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "platform/world_canvas.h"
#include "screens/game/real_scene.h"
#include "settings/features.h"
#include "screens/game/ui_game_3d.h"
#include "support/run_until.h"

namespace {

using platform::Vec2;

std::array<int, 3> pixelAt(const platform::ImageData& image, Vec2 screenPoint) {
  const int x = static_cast<int>(screenPoint.x), y = image.height - 1 - static_cast<int>(screenPoint.y);
  const uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

bool reddish(const std::array<int, 3>& c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }

// The 3D windows of these cases take turns on the display: a window that another one covers
// is drawn whole when uncovered, which the partial-drawing case must not see.
class DisplayTurn {
 public:
  DisplayTurn() {
    const auto path = std::filesystem::temp_directory_path() / "quorvath-real-window-tests.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~DisplayTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  DisplayTurn(const DisplayTurn&) = delete;
  DisplayTurn& operator=(const DisplayTurn&) = delete;

 private:
  int fd_ = -1;
};

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::prefs::reset();
    settings::features::resetToInitialValues();
    settings::features::isCpuPlaying = false;
    settings::features::userColor = true;
    settings::features::whiteFirst = true;
    settings::features::minTime = 0;
    settings::features::maxTime = 0;
    backend = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
    if (!backend) GTEST_SKIP() << "no display for a window";
    runtime = std::make_unique<platform::Runtime>(*backend);
    platform::scenes::registerBuilder("real", screens::game::buildReal);
    ASSERT_TRUE(runtime->loadSceneNow("real"));
    backend->resizeWindow(1280, 720);
    ASSERT_TRUE(testing_support::runUntil(*runtime, [] { return platform::screen::size() == Vec2(1280, 720); }));
    g = dynamic_cast<screens::game::uiGame3D*>(runtime->scene()->controller());
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(testing_support::runUntil(*runtime, [this] { return g->waitingForTouch(); }));
  }
  void TearDown() override {
    runtime.reset();
    backend.reset();
  }
  platform::ImageData draw() {
    backend->forceRedraw();
    runtime->frame();
    return backend->capture();
  }
  void look(const std::string& name) {
    const char* dir = std::getenv("QUORVATH_LOOK_DIR");
    if (!dir || !*dir) return;
    std::string error;
    backend->forceRedraw();
    runtime->frame();
    EXPECT_TRUE(backend->screenshot(std::filesystem::path(dir) / (name + ".png"), error)) << error;
  }
  platform::GameObject& e2() { return *g->pawns3D[static_cast<size_t>(g->boardIDs[4][1])]; }
  // Where the e2 model's foot and the middle of e4 appear.
  Vec2 footOfE2() { return *platform::projectToScreen(*platform::sceneCamera(), e2().node().worldPosition()); }

  DisplayTurn turn;
  std::unique_ptr<platform::sdl::WindowBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
  screens::game::uiGame3D* g = nullptr;
};

TEST_F(RealWindow, TheModelOfE2StandsOnCell41InBothViews) {
  look("real_white");
  for (int view : {1, 0}) {
    g->changeViewButton(view);
    runtime->frame();
    // Cell 41 in opaque red, the pawn out of the way: its foot is on red pixels.
    auto* cell = runtime->find("41")->getComponent<platform::Image>();
    cell->setColor(platform::Color::rgba8(230, 0, 0, 255));
    e2().setActive(false);
    const Vec2 foot = footOfE2();
    auto image = draw();
    EXPECT_TRUE(reddish(pixelAt(image, foot))) << "view " << view;
    // A square beside it is not red.
    const Vec2 beside = *platform::screenCentreOf(*runtime->find("51"));
    EXPECT_FALSE(reddish(pixelAt(image, beside))) << "view " << view;
    e2().setActive(true);
    cell->setColor(platform::Color::rgba8(255, 255, 255, 0));
  }
  look("real_black");
}

TEST_F(RealWindow, AnUnchangedSceneIsNotDrawnAgainAndATurnIsDrawnEveryStep) {
  for (int i = 0; i < 3; ++i) runtime->frame();
  const auto before = backend->stats();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) runtime->frame();
  const auto idle = backend->stats();
  // The match clock's label changes once a second of real time (more than one second when the
  // machine is slow), and the relief pictures made after the first frames may land once; nothing
  // else redraws an idle screen.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LE(idle.framesDrawn - before.framesDrawn, 2 + seconds.count());
  g->changeViewButton(-1);
  for (int i = 0; i < 4; ++i) runtime->frame();
  EXPECT_GT(backend->stats().framesDrawn, idle.framesDrawn);
  look("real_turning");
}

// What the window was last given: its back buffer, rows from the top.
std::vector<uint8_t> shownInWindow() {
  const int w = platform::screen::width(), h = platform::screen::height();
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4), image(rows.size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::copy_n(&rows[static_cast<size_t>(h - 1 - y) * stride], stride, &image[y * stride]);
  return image;
}

// The 3D view is kept under the canvases: the total time's tick draws the label's box alone over
// the kept view, and the picture is the one a whole redraw makes.
TEST_F(RealWindow, AClockTickDrawsOnlyItsLabelOverTheKeptView) {
  // The view is kept apart once the screen has settled, after its first second of frames.
  backend->forceRedraw();
  for (int i = 0; i < 70; ++i) runtime->frame();
  // Other windows on the same display (tests run side by side) can uncover this one, which
  // rightly draws it whole; so of a few ticks, one must draw only the label over the kept view.
  const long long screenPixels = 1280LL * 720;
  const auto nextDrawnFrame = [&] {
    const auto before = backend->stats();
    if (!testing_support::runUntil(*runtime, [&] { return backend->stats().framesDrawn > before.framesDrawn; })) {
      ADD_FAILURE() << "no clock tick was drawn";
      return false;
    }
    return backend->stats().framesPartial > before.framesPartial;
  };
  bool labelOnly = false;
  for (int tick = 0; tick < 5 && !labelOnly; ++tick) labelOnly = nextDrawnFrame();
  ASSERT_TRUE(labelOnly) << "the 3D view was drawn again at every tick";
  EXPECT_LT(backend->stats().lastPixelsDrawn, screenPixels / 10) << "only the label's box";
  // Xvfb's GL keeps the back buffer across a swap: only the label went to the window, and what
  // the window was given is the kept picture.
  EXPECT_GT(backend->stats().framesCopiedInParts, 0);
  const auto shown = shownInWindow();
  const auto partial = backend->capture();
  ASSERT_EQ(shown.size(), partial.rgba.size());
  size_t shownDiffering = 0;
  for (size_t i = 0; i < shown.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) shownDiffering += shown[i + c] != partial.rgba[i + c] ? 1 : 0;
  EXPECT_EQ(shownDiffering, 0u) << "the window shows the kept picture";
  backend->forceRedraw();
  const auto whole = backend->capture();
  ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < whole.rgba.size(); ++i) differing += partial.rgba[i] != whole.rgba[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

TEST_F(RealWindow, ASelectedPieceShowsItsHighlights) {
  // e2 selected: its square and the two squares ahead tinted on the board.
  auto at = platform::screenCentreOf(*runtime->find("41"));
  ASSERT_TRUE(at);
  platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, *at, {}});
  runtime->frame();
  platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, *at, {}});
  runtime->frame();
  auto image = draw();
  const auto e4 = pixelAt(image, *platform::screenCentreOf(*runtime->find("43")));
  const auto e5 = pixelAt(image, *platform::screenCentreOf(*runtime->find("44")));
  EXPECT_GT(e4[1] - e4[0], 40);  // green over the wood
  EXPECT_LT(e5[1] - e5[0], 20);
  look("real_selected");
}

}  // namespace
