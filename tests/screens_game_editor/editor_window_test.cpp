// The position editor in a real window: the mouse opens the editor and drags a palette piece
// onto the board. With QUORVATH_LOOK_DIR set, the open editor is also written there as a picture
// while the piece is held over the board.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform_sdl/test_scene.h"
#include "screens/game/editor/raycast_manager.h"
#include "screens/game/scena_scene.h"
#include "settings/features.h"
#include "support/run_until.h"

namespace {

using platform::Vec2;

SDL_Event mouse(Uint32 type, SDL_Point p) {
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = SDL_GetTicks();
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = p.x;
    e.motion.y = p.y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
  }
  return e;
}

class EditorWindow : public ::testing::Test {
 protected:
  // The window point (y down) at the centre of a named object.
  SDL_Point at(const std::string& name) {
    auto* o = runtime->find(name);
    EXPECT_NE(o, nullptr) << name;
    runtime->ensureLayout();
    const Vec2 px = o ? o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size()) : Vec2{};
    return {static_cast<int>(px.x), platform::screen::height() - 1 - static_cast<int>(px.y)};
  }
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void click(const std::string& name) {
    push(mouse(SDL_MOUSEBUTTONDOWN, at(name)));
    runtime->frame();
    push(mouse(SDL_MOUSEBUTTONUP, at(name)));
    runtime->frame();
  }
  void look(const std::string& name) {
    const char* dir = std::getenv("QUORVATH_LOOK_DIR");
    if (!dir || !*dir) return;
    backend->forceRedraw();
    runtime->frame();
    std::string error;
    EXPECT_TRUE(backend->screenshot(std::filesystem::path(dir) / (name + ".png"), error)) << error;
  }

  std::unique_ptr<platform::sdl::WindowBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
};

TEST_F(EditorWindow, TheMouseDragsAPalettePieceOntoTheBoard) {
  auto window = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!window) GTEST_SKIP() << "no display for a window";
  // Other tests' windows must not take the focus, which would cancel the held button.
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  settings::features::resetToInitialValues();
  settings::features::isCpuPlaying = false;
  backend = std::move(window);
  auto* sdl = backend.get();
  runtime = std::make_unique<platform::Runtime>(*backend);
  platform::scenes::registerBuilder("scena", screens::game::buildScena);
  ASSERT_TRUE(runtime->loadSceneNow("scena"));
  sdl->resizeWindow(540, 960);
  auto* g = core::uiGame::current();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(testing_support::runUntil(*runtime, [g] {
    return !g->mustDevicesBeSynch && g->uci && g->uci->uciReady.load() && platform::screen::size() == Vec2(540, 960);
  })) << "the screen never became playable";
  runtime->frame();

  click("boardButton");
  click("editButton");
  ASSERT_TRUE(g->editMode);
  // Press on the black rook of the palette and move in steps to e5, as a hand would.
  const SDL_Point from = at("palette6"), to = at("44");
  push(mouse(SDL_MOUSEBUTTONDOWN, from));
  runtime->frame();
  ASSERT_EQ(screens::game::editor::RaycastManager::of(*g)->newPawns.size(), 1u);
  for (int i = 1; i <= 8; ++i) {
    push(mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8}));
    runtime->frame();
  }
  auto* held = runtime->find("newPawn");
  ASSERT_NE(held, nullptr);
  // The finger holds the piece near its bottom centre: the mouse is inside its lower half.
  Vec2 corners[4];
  held->rect().canvasCorners(corners);
  const Vec2 mouseUnits = runtime->find("44")->rect().canvasCenter();
  EXPECT_GT(mouseUnits.x, corners[0].x);
  EXPECT_LT(mouseUnits.x, corners[2].x);
  EXPECT_GT(mouseUnits.y, corners[0].y);
  EXPECT_LT(mouseUnits.y, (corners[0].y + corners[2].y) / 2);
  EXPECT_EQ(g->cell[4][4], core::cellColor::verde);
  look("editor_drag");

  const auto before = sdl->capture();
  push(mouse(SDL_MOUSEBUTTONUP, to));
  runtime->frame();
  EXPECT_TRUE(screens::game::editor::RaycastManager::of(*g)->newPawns.empty());
  EXPECT_EQ(g->boardEditMode[4][4], core::torreNero);
  auto& dropped = g->imagesIDsEditMode[static_cast<size_t>(g->boardIDsEditMode[4][4])];
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->gameObject().parent(), g->gridPawns.get());
  // The piece is drawn on its square, where the held piece stood a cell above.
  sdl->forceRedraw();
  runtime->frame();
  const auto after = sdl->capture();
  ASSERT_EQ(after.width, 540);
  Vec2 cell[4];
  runtime->find("44")->rect().canvasCorners(cell);
  const Vec2 low = glm::min(cell[0], cell[2]), high = glm::max(cell[0], cell[2]);  // the board may be turned
  const float scale = platform::Canvas::scaleFactor(platform::screen::size());
  int changed = 0, all = 0;
  for (int y = static_cast<int>(low.y * scale) + 1; y < static_cast<int>(high.y * scale) - 1; ++y)
    for (int x = static_cast<int>(low.x * scale) + 1; x < static_cast<int>(high.x * scale) - 1; ++x, ++all) {
      const uint8_t *a = before.pixel(x, before.height - 1 - y), *b = after.pixel(x, after.height - 1 - y);
      changed += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
  // The held piece stood higher (the finger holds it near its foot); dropped, it fills its square.
  EXPECT_GT(changed, all / 10) << changed << " of " << all << " pixels of e5 changed";
  look("editor_dropped");
  SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
}

}  // namespace
