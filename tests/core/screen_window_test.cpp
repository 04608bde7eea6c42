// The game screen in a real window, played with the mouse as SDL reports it: a piece dragged to
// a legal square plays its move, anywhere else it goes back; a right click lets go of a piece.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/sdl/window_backend.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "support/game_window.h"
#include "support/run_until.h"
#include "support/sdl_mouse.h"

namespace {

using settings::features;

class ScreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::openTestWindow(backend, runtime, [] {
      features::isCpuPlaying = false;
      features::minTime = features::maxTime = 0;
      features::whiteFirst = true;
    });
    if (!backend) GTEST_SKIP() << "no display for a window";
    ASSERT_TRUE(runtime->loadSceneNow("scena"));
    ASSERT_TRUE(runUntil([this] {
      auto& g = game();
      return g.alreadyReady && !g.mustDevicesBeSynch && !g.waitingForUICreation && g.waitingForTouch();
    }));
  }
  void TearDown() override {
    runtime.reset();
    backend.reset();
  }

  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }

  bool runUntil(const std::function<bool()>& done) { return testing_support::runUntil(*runtime, done); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame();
  }

  SDL_Point windowPointOf(const std::string& cell) { return testing_support::windowPointOf(*runtime, cell); }
  static void push(Uint32 type, SDL_Point p, Uint8 button = SDL_BUTTON_LEFT) {
    testing_support::pushMouse(type, p, button);
  }
  // Press on one cell, move over in steps (a frame each), release on the other.
  void drag(const std::string& from, const std::string& to, const std::function<void()>& midway = {}) {
    testing_support::mouseDrag(windowPointOf(from), windowPointOf(to), [this] { frames(1); }, midway);
  }
  platform::GameObject* pieceOn(int col, int riga) {
    const int id = game().boardIDs[col][riga];
    return id < 0 ? nullptr : &game().imagesIDs[static_cast<size_t>(id)]->gameObject();
  }
  // Lower-left corners in canvas units: a piece stands on its cell as it stood on its first one.
  static platform::Vec2 lowerLeft(const platform::GameObject& o) {
    platform::Vec2 corners[4];
    o.rect().canvasCorners(corners);
    return corners[0];
  }
  platform::Vec2 offsetOn(const platform::GameObject& piece, const std::string& cell) {
    runtime->ensureLayout();
    return lowerLeft(piece) - lowerLeft(*runtime->find(cell));
  }
  void expectOn(const platform::GameObject& piece, const std::string& cell, float slack, const char* what) {
    const platform::Vec2 p = offsetOn(piece, cell), c = standing;
    EXPECT_NEAR(p.x, c.x, slack) << what;
    EXPECT_NEAR(p.y, c.y, slack) << what;
  }
  bool settled() {
    auto& g = game();
    return !g.changingScreen && !g.checksToCheck && g.waitingForTouch();
  }

  platform::Vec2 standing{0, 0};  // a piece's corner from its cell's at rest
  std::unique_ptr<platform::sdl::WindowBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_F(ScreenWindow, ADraggedPiecePlaysWhereItIsDroppedAndGoesBackFromAnIllegalSquare) {
  auto& g = game();
  // The knight g1 dropped on g3, where it cannot go: back on g1, still selected, nothing played.
  platform::GameObject* knight = pieceOn(6, 0);
  ASSERT_NE(knight, nullptr);
  const platform::Vec2 knightAt = knight->rect().anchoredPosition();
  standing = offsetOn(*knight, "60");
  drag("60", "62", [&] {
    // While held, the piece is under the pointer and drawn over every other piece.
    expectOn(*knight, "62", 4.0f, "held over g3");
    EXPECT_EQ(knight->siblingIndex(), static_cast<int>(g.gridPawns->childCount()) - 1);
  });
  frames(2);
  EXPECT_EQ(knight->rect().anchoredPosition(), knightAt);
  expectOn(*knight, "60", 0.5f, "back on g1");
  EXPECT_TRUE(g.moves.empty());
  EXPECT_FALSE(g.primaSelezione) << "the knight stays selected";
  EXPECT_EQ(g.firstCell, "g1");

  // A right click lets go of it.
  push(SDL_MOUSEBUTTONDOWN, windowPointOf("34"), SDL_BUTTON_RIGHT);
  push(SDL_MOUSEBUTTONUP, windowPointOf("34"), SDL_BUTTON_RIGHT);
  frames(2);
  EXPECT_TRUE(g.primaSelezione);

  // e2 dragged to e4 plays e2e4, and the pawn ends on e4.
  platform::GameObject* pawn = pieceOn(4, 1);
  drag("41", "43");
  ASSERT_TRUE(runUntil([&] { return settled(); }));
  ASSERT_EQ(g.moves.size(), 1u);
  EXPECT_EQ(g.moves.back().move.substr(0, 4), "e2e4");
  EXPECT_EQ(pieceOn(4, 3), pawn);
  expectOn(*pawn, "43", 0.5f, "landed on e4");

  // A press and release on its own square keeps the piece selected; a tap on a target plays.
  drag("46", "46");
  frames(1);
  EXPECT_FALSE(g.primaSelezione);
  EXPECT_EQ(g.firstCell, "e7");
  const SDL_Point target = windowPointOf("44");
  push(SDL_MOUSEBUTTONDOWN, target);
  frames(1);
  push(SDL_MOUSEBUTTONUP, target);
  ASSERT_TRUE(runUntil([&] { return settled(); }));
  ASSERT_EQ(g.moves.size(), 2u);
  EXPECT_EQ(g.moves.back().move.substr(0, 4), "e7e5");
}

}  // namespace

namespace {

TEST_F(ScreenWindow, AtRestTheScreenDrawsOnlyWhenTheTotalTimeTicks) {
  frames(10);
  const auto before = backend->stats();
  const auto t0 = std::chrono::steady_clock::now();
  frames(120);  // paced as the game runs: about two seconds
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto drawn = backend->stats().framesDrawn - before.framesDrawn;
  RecordProperty("framesDrawn", static_cast<int>(drawn));
  // The total time changes once a second; nothing else does.
  EXPECT_LE(static_cast<double>(drawn), seconds + 2) << drawn << " frames drawn in " << seconds << " s";
}

// A frame drawn only where it changed shows exactly the picture of the same state drawn whole:
// a selection's tints, a move's animation and landing, the total time's tick.
TEST_F(ScreenWindow, APartlyRedrawnFrameEqualsTheWholeRedraw) {
  backend->forceRedraw();
  frames(2);
  const long long screenPixels = static_cast<long long>(platform::screen::width()) * platform::screen::height();
  auto expectSameAsWhole = [&](const char* what) {
    // The same frame's lists both times: as the partial redraws left them, then drawn whole.
    const auto partial = backend->capture();
    backend->forceRedraw();
    const auto whole = backend->capture();
    ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i) differing += partial.rgba[i] != whole.rgba[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << what;
  };
  const auto before = backend->stats();
  const SDL_Point e2 = windowPointOf("41");
  push(SDL_MOUSEBUTTONDOWN, e2);
  frames(1);
  push(SDL_MOUSEBUTTONUP, e2);
  frames(2);
  EXPECT_GT(backend->stats().framesPartial, before.framesPartial) << "the selection drew only its cells";
  expectSameAsWhole("e2 selected");

  const SDL_Point e4 = windowPointOf("43");
  push(SDL_MOUSEBUTTONDOWN, e4);
  frames(1);
  push(SDL_MOUSEBUTTONUP, e4);
  frames(3);
  expectSameAsWhole("e2-e4 on its way");
  ASSERT_TRUE(runUntil([&] { return settled(); }));
  frames(3);
  expectSameAsWhole("e2-e4 landed");

  // The total time ticks once a second: a frame that draws its label and nothing else.
  frames(1);  // shows what the whole redraw drew
  const auto resting = backend->stats();
  ASSERT_TRUE(runUntil([&] { return backend->stats().framesDrawn > resting.framesDrawn; }));
  const auto ticked = backend->stats();
  EXPECT_EQ(ticked.framesPartial, resting.framesPartial + 1);
  EXPECT_LT(ticked.lastPixelsDrawn, screenPixels / 10) << "only the label's box";
  expectSameAsWhole("the total time ticked");
}

}  // namespace

namespace {

struct Rgb {
  int r, g, b;
  int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class ScreenPixels : public ScreenWindow {
 protected:
  void SetUp() override {
    ScreenWindow::SetUp();
    if (IsSkipped()) return;
  }
  const platform::ImageData& shot(const std::string& name) {
    backend->forceRedraw();
    runtime->frame();
    image = backend->capture();
    if (const char* dir = std::getenv("QUORVATH_LOOK_DIR"); dir && *dir) {
      std::string error;
      EXPECT_TRUE(backend->screenshot(std::filesystem::path(dir) / (name + ".png"), error)) << error;
    }
    return image;
  }
  // The colour at a point of a cell, given in cells from its centre (up is up on the screen).
  Rgb at(const std::string& name, platform::Vec2 fromCentre) {
    runtime->ensureLayout();
    auto* o = runtime->find(name);
    platform::Vec2 corners[4];
    o->rect().canvasCorners(corners);
    const platform::Vec2 size = glm::abs(corners[2] - corners[0]);
    const platform::Vec2 units = o->rect().canvasCenter() + fromCentre * size;
    const float scale = platform::Canvas::scaleFactor(platform::screen::size());
    const int x = static_cast<int>(units.x * scale), y = image.height - 1 - static_cast<int>(units.y * scale);
    const uint8_t* p = image.pixel(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    return {p[0], p[1], p[2]};
  }
  static std::string cell(int col, int riga) { return std::to_string(col) + std::to_string(riga); }
  // The board's own colour of an empty square like (col, riga), read on ranks 4 and 5.
  Rgb emptyLike(int col, int riga) { return at(cell(col, 3 + (riga + 1) % 2), {0, 0.25f}); }
  // Something other than the bare square shows in the lower middle of a cell.
  bool covered(int col, int riga) {
    const Rgb bare = emptyLike(col, riga);
    for (platform::Vec2 d : {platform::Vec2{0, -0.1f}, platform::Vec2{0, 0.05f}, platform::Vec2{-0.1f, -0.2f},
                             platform::Vec2{0.1f, -0.2f}})
      if (at(cell(col, riga), d).distance(bare) > 60) return true;
    return false;
  }
  platform::ImageData image;
};

TEST_F(ScreenPixels, TheStartPositionStandsOnItsSquaresWithEachSetFromEachSide) {
  auto& g = game();
  struct Case {
    const char* name;
    bool threeDim, whiteView;
  } cases[] = {{"start_relief_white", true, true}, {"start_relief_black", true, false},
               {"start_flat_black", false, false}, {"start_flat_white", false, true}};
  for (const Case& c : cases) {
    if (g.threeDim != c.threeDim) g.changeDimButton();
    g.changeViewButton(c.whiteView ? 1 : 0);
    frames(2);
    shot(c.name);
    for (int col = 0; col < 8; ++col)
      for (int riga : {0, 1, 3, 4, 6, 7}) {
        const bool piece = riga <= 1 || riga >= 6;
        EXPECT_EQ(covered(col, riga), piece) << c.name << " " << "abcdefgh"[col] << riga + 1;
      }
    // White's pieces are the light ones, black's the dark ones.
    const Rgb white = at(cell(4, 0), {0, 0}), black = at(cell(4, 7), {0, 0});
    EXPECT_GT(white.r + white.g + white.b, black.r + black.g + black.b + 200) << c.name;
  }
}

TEST_F(ScreenPixels, SelectionTargetsCheckAndTheEndPanelShow) {
  auto& g = game();
  shot("before_selection");
  const Rgb e3Before = at("42", {0, 0}), e4Before = at("43", {0, 0});
  const Rgb e3RimBefore = at("42", {0.3f, 0.3f});
  const SDL_Point e2 = windowPointOf("41");
  push(SDL_MOUSEBUTTONDOWN, e2);
  frames(1);
  push(SDL_MOUSEBUTTONUP, e2);
  frames(2);
  shot("selected_e2");
  EXPECT_GT(at("42", {0, 0}).distance(e3Before), 60) << "e3 shows a target dot";
  EXPECT_GT(at("43", {0, 0}).distance(e4Before), 60) << "e4 shows a target dot";
  EXPECT_LT(at("42", {0.3f, 0.3f}).distance(e3RimBefore), 20) << "a dot, not a tint over the square";
  EXPECT_LT(at("44", {0, 0}).distance(emptyLike(4, 4)), 20) << "e5 is not";
  push(SDL_MOUSEBUTTONDOWN, e2, SDL_BUTTON_RIGHT);
  push(SDL_MOUSEBUTTONUP, e2, SDL_BUTTON_RIGHT);
  frames(2);
  ASSERT_TRUE(g.primaSelezione);
  for (const char* move : {"e2e4", "f7f6", "d2d4", "g7g5", "d1h5"}) {
    for (int k : {0, 2}) {
      const SDL_Point p = windowPointOf(cell(move[k] - 'a', move[k + 1] - '1'));
      push(SDL_MOUSEBUTTONDOWN, p);
      frames(1);
      push(SDL_MOUSEBUTTONUP, p);
      frames(1);
    }
    ASSERT_TRUE(runUntil([&] { return g.matchFinished || settled(); })) << move;
  }
  ASSERT_TRUE(runUntil([&] { return g.matchFinished && !g.changingScreen; }));
  frames(5);
  g.endCanvas->setActive(false);
  shot("check_mate");
  // The mated king's square shows the check tint at its corner, clear of the king.
  EXPECT_GT(at("47", {0.42f, 0.42f}).distance(emptyLike(4, 7)), 60) << "check tint on e8";
  const Rgb underPanel = at(g.endCanvas->name(), {0, 0.3f});
  g.endCanvas->setActive(true);
  frames(2);
  shot("end_panel");
  EXPECT_GT(at(g.endCanvas->name(), {0, 0.3f}).distance(underPanel), 60) << "the end panel covers the board";
}

}  // namespace

namespace {

TEST_F(ScreenPixels, AReliefPieceNearerTheBottomCoversThePieceBehindIt) {
  auto& g = game();
  if (!g.threeDim) g.changeDimButton();
  g.changeViewButton(1);
  frames(2);
  platform::GameObject* king = pieceOn(4, 0);
  platform::GameObject* pawn = pieceOn(4, 1);
  auto column = [&](const char* name) {
    shot(name);
    std::vector<Rgb> out;
    for (int i = 0; i <= 40; ++i) out.push_back(at("41", {0.0f, -0.5f + i / 40.0f}));
    return out;
  };
  const auto both = column("relief_both");
  king->setActive(false);
  const auto pawnOnly = column("relief_pawn_only");
  king->setActive(true);
  pawn->setActive(false);
  const auto kingOnly = column("relief_king_only");
  pawn->setActive(true);
  king->setActive(false);
  pawn->setActive(false);
  const auto bare = column("relief_bare");
  king->setActive(true);
  pawn->setActive(true);
  int shared = 0;
  for (size_t i = 0; i < both.size(); ++i) {
    const bool kingThere = kingOnly[i].distance(bare[i]) > 60, pawnThere = pawnOnly[i].distance(bare[i]) > 60;
    if (!kingThere || !pawnThere || kingOnly[i].distance(pawnOnly[i]) < 30) continue;
    ++shared;
    // Soft edges blend, but the nearer piece's colour always wins.
    EXPECT_LT(both[i].distance(kingOnly[i]), both[i].distance(pawnOnly[i]))
        << "the king e1 is drawn over the pawn e2 at step " << i;
  }
  EXPECT_GT(shared, 3) << "the two pictures overlap on e2";
}

// The relief pieces of the far rank stand a square tall: the frame's raised back edge takes
// them in from either side, and nothing of them shows above it. The flat set has no such edge.
TEST_F(ScreenPixels, TheReliefSetsFarRankStaysInsideTheFrame) {
  auto& g = game();
  if (!g.threeDim) g.changeDimButton();
  for (bool whiteView : {true, false}) {
    g.changeViewButton(whiteView ? 1 : 0);
    frames(2);
    shot(whiteView ? "far_rank_white_view" : "far_rank_black_view");
    auto* edge = runtime->find("boardBackEdge");
    ASSERT_TRUE(edge && edge->activeInHierarchy());
    platform::Vec2 c[4];
    edge->rect().canvasCorners(c);
    const float scale = platform::Canvas::scaleFactor(platform::screen::size());
    const int x0 = static_cast<int>(c[0].x * scale) + 4, x1 = static_cast<int>(c[2].x * scale) - 4;
    const int top = image.height - static_cast<int>(c[2].y * scale);  // the edge's top row, y down
    const uint8_t* background = image.pixel(2, top - 4);
    auto rowDiffers = [&](int y) {
      int n = 0;
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = image.pixel(x, y);
        n += std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 30;
      }
      return n;
    };
    for (int y = top - 6; y < top - 1; ++y) EXPECT_EQ(rowDiffers(y), 0) << "above the frame, row " << y;
    EXPECT_EQ(rowDiffers(top + 2), x1 - x0) << "the raised edge itself";
  }
  g.changeDimButton();
  frames(2);
  EXPECT_FALSE(runtime->find("boardBackEdge")->activeInHierarchy()) << "the flat set";
}

TEST_F(ScreenPixels, AResizedWindowKeepsItsSizeAndTheBoardFollows) {
  platform::GameObject* pawn = pieceOn(4, 1);
  const platform::Vec2 standingCells = [&] {
    platform::Vec2 c[4];
    runtime->find("41")->rect().canvasCorners(c);
    return offsetOn(*pawn, "41") / glm::abs(c[2] - c[0]);
  }();
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{400, 700}, std::pair{540, 960}}) {
    backend->resizeWindow(w, h);
    ASSERT_TRUE(runUntil([&] { return platform::screen::size() == platform::Vec2(w, h); }));
    frames(60);  // well past a turn back to portrait
    ASSERT_EQ(platform::screen::size(), platform::Vec2(w, h)) << "the user's size stands";
    const std::string name = "resized_" + std::to_string(w) + "x" + std::to_string(h);
    shot(name);
    // The clocks and the captured pieces stay in every one of these windows, landscape too.
    EXPECT_TRUE(runtime->find("pieces")->activeSelf()) << name;
    EXPECT_TRUE(runtime->find("timeInfo")->activeSelf()) << name;
    // The whole board inside the window, and the pieces still on their squares.
    const float scale = platform::Canvas::scaleFactor(platform::screen::size());
    for (const char* corner : {"07", "70"}) {
      platform::Vec2 c[4];
      runtime->find(corner)->rect().canvasCorners(c);
      for (const auto& p : c) {
        EXPECT_GE(p.x * scale, -0.5f) << name;
        EXPECT_GE(p.y * scale, -0.5f) << name;
        EXPECT_LE(p.x * scale, w + 0.5f) << name;
        EXPECT_LE(p.y * scale, h + 0.5f) << name;
      }
    }
    const platform::Vec2 cellSize = [&] {
      platform::Vec2 c[4];
      runtime->find("41")->rect().canvasCorners(c);
      return glm::abs(c[2] - c[0]);
    }();
    const platform::Vec2 off = offsetOn(*pawn, "41");
    EXPECT_NEAR(off.x / cellSize.x, standingCells.x, 0.02f) << name;
    EXPECT_NEAR(off.y / cellSize.y, standingCells.y, 0.02f) << name;
    EXPECT_TRUE(covered(4, 1)) << name;
    EXPECT_FALSE(covered(4, 3)) << name;
  }
}

}  // namespace

namespace {

TEST_F(ScreenWindow, TheScreensaverIsOffOnlyWhileTheGameScreenIsOpen) {
  frames(1);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "the game screen keeps the display awake";
  platform::scenes::registerBuilder("plain", [](platform::Scene& s) { s.createRoot("Canvas"); });
  ASSERT_TRUE(runtime->loadSceneNow("plain"));
  frames(2);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "as the desktop had it";
}

}  // namespace
