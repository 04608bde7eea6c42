// A headless game screen with the real controller and the real engine library: a board, its
// cell and piece templates, and the panels the controller consults. Tests tap cells by square
// name and run frames until the screen settles.
#pragma once

#include <chrono>
#include <thread>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "settings/features.h"
#include "support/headless_fixture.h"
#include "support/match_features.h"

namespace testing_support {

// A test calls openGame, then waitPlayable, and only then taps or plays; the other helpers reach
// the controller through the running scene.
class GameFixture : public HeadlessFixture {
 protected:
  using features = settings::features;

  void SetUp() override {
    HeadlessFixture::SetUp();
    resetMatchFeatures();
  }

  // Hidden unless asked otherwise, so a test can tell from activeSelf() that the controller has
  // opened the panel.
  static platform::GameObject& panel(platform::GameObject& parent, const std::string& name, bool active = false) {
    auto& o = child(parent, name, {0, 0}, {300, 200});
    o.setActive(active);
    return o;
  }
  // Goes back through the object to get a Ref, the type the controller's fields hold, instead of a
  // plain reference to the component.
  static platform::Ref<platform::Label> label(platform::GameObject& parent, const std::string& name) {
    auto& o = child(parent, name, {0, -700}, {100, 40});
    return o.addComponent<platform::Label>().gameObject().getComponentRef<platform::Label>();
  }

  // Opens the screen; `configure` may change the controller before it wakes.
  core::uiGame& openGame(std::function<void(core::uiGame&)> configure = {}) {
    // `configure` is captured by value, so the builder keeps its own copy and does not depend on
    // this call's argument.
    openScene([this, configure](platform::Scene& scene, platform::GameObject& canvas) {
      auto& boardObj = child(canvas, "board", {0, 100}, {800, 800});
      auto& cells = child(boardObj, "gridCells");
      cells.rect().stretchToParent();
      auto& grid = cells.addComponent<platform::GridLayoutGroup>();
      grid.constraint = platform::GridLayoutGroup::Constraint::fixedColumnCount;
      grid.constraintCount = 8;
      // Both grids fill the same board, so a piece placed by column and row in this one covers the
      // cell with the same column and row in the other.
      auto& pawns = child(boardObj, "gridPawns");
      pawns.rect().stretchToParent();
      auto& camera = child(canvas, "Main Camera", {0, 0}, {1, 1});
      auto& g = camera.addComponent<core::uiGame>();
      g.canvas = canvas.ref();
      g.gridCells = cells.ref();
      g.gridPawns = pawns.ref();
      // Templates are functions that make a new object at each call, since the screen needs one
      // for each of the 64 cells and one for each piece.
      g.frame = [] {
        auto o = platform::GameObject::create("frame");
        o->addComponent<platform::Image>();
        return o;
      };
      g.image = [] {
        auto o = platform::GameObject::create("image");
        // Pieces lie over the cells; as they take no touches, a tap on a piece reaches the cell
        // below it.
        o->addComponent<platform::Image>().setRaycastTarget(false);
        return o;
      };
      // The index is the piece code: 0 for an empty square and 1 to 12 for the pieces. The two
      // sets have different names and heights, so a sprite tells which set it comes from.
      for (int code = 0; code < 13; ++code) {
        g.images2D[static_cast<size_t>(code)] = platform::makeSprite("flat" + std::to_string(code), 8, 8, {});
        g.images3D[static_cast<size_t>(code)] = platform::makeSprite("relief" + std::to_string(code), 8, 16, {});
      }
      g.endCanvas = panel(canvas, "endCanvas").ref();
      g.advancedForm = panel(canvas, "advancedForm").ref();
      g.conferma = panel(canvas, "conferma").ref();
      g.promozione2D = panel(canvas, "promozione2D").ref();
      g.promozione3D = panel(canvas, "promozione3D").ref();
      g.boardButtons = panel(canvas, "boardButtons").ref();
      // Active inside a hidden parent: it appears as soon as the parent is shown, with no call of
      // its own.
      g.boardButtonsRect = panel(*g.boardButtons, "boardButtonsRect", true).ref();
      g.settingsObject = panel(canvas, "settingsObject").ref();
      g.settingsObjectRect = panel(*g.settingsObject, "settingsObjectRect", true).ref();
      g.eyeEnd = panel(canvas, "eyeEnd").ref();
      // Starts visible, unlike the other top-level panels, because the end of a match has to hide
      // it.
      g.bottomAction = panel(canvas, "bottomAction", true).ref();
      g.endUndo = panel(*g.endCanvas, "endUndo", true).ref();
      g.eventStr = label(canvas, "eventStr");
      g.causeStr = label(canvas, "causeStr");
      g.counterWhite = label(canvas, "counterWhite");
      g.counterBlack = label(canvas, "counterBlack");
      g.timerWhite = label(canvas, "timerWhite");
      g.timerBlack = label(canvas, "timerBlack");
      g.timeWhite = label(canvas, "timeWhite");
      g.timeBlack = label(canvas, "timeBlack");
      g.globalTime = label(canvas, "globalTime");
      g.confermaStr = label(canvas, "confermaStr");
      // Five kinds of piece can be taken, as a king never is; slot 0 counts the pawns.
      for (int i = 0; i < 5; ++i) {
        g.deadPawnsWhite[static_cast<size_t>(i)] = label(canvas, "deadWhite" + std::to_string(i));
        g.deadPawnsBlack[static_cast<size_t>(i)] = label(canvas, "deadBlack" + std::to_string(i));
      }
      // Runs after the defaults above, so a test can replace any of them, for instance the
      // function that makes the engine.
      if (configure) configure(g);
      scene.setController(g);
    });
    return game();
  }

  // The cast is not checked: call this only after openGame, while the scene's controller is a
  // uiGame.
  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }

  bool playable() {
    auto& g = game();
    // The engine pointer is tested before its ready flag is read, since it may still be null in
    // the first frames.
    return !g.mustDevicesBeSynch && g.uci && g.uci->uciReady.load() && g.alreadyReady;
  }
  // Nothing running: no animation, no undo/redo sequence, no queued request, no pending checks.
  bool settled() {
    auto& g = game();
    return !g.changingScreen && !g.redoing && g.undoRedo.empty() && !g.checksToCheck && !g.stoppedSearchPending;
  }
  // A failed ASSERT leaves only this helper, not the test that called it; a caller that must stop
  // has to look at HasFatalFailure().
  void waitPlayable() { ASSERT_TRUE(runUntil([this] { return playable(); })); }
  // Runs a frame before each look: right after a button call the work may not have begun, and the
  // old state would pass as settled.
  void settle() { ASSERT_TRUE(runUntil([this] { frames(1); return settled(); })); }

  void tapObject(const std::string& name) {
    auto* o = runtime->find(name);
    ASSERT_NE(o, nullptr) << name;
    // Cells get their places from the layout, so it must be up to date before a centre is read.
    runtime->ensureLayout();
    // From canvas units to screen pixels, the unit in which touches arrive.
    auto at = o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size());
    // Finger down and finger up go into separate frames, so the screen sees a touch begin and then
    // end.
    platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, std::string()});
    frames(1);
    platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at, std::string()});
    frames(1);
  }
  // Turns "e2" into "41": column e is 4 and row 2 is 1. The square is not checked, so it must run
  // from a1 to h8.
  static std::string cellName(const std::string& square) {
    return {static_cast<char>('0' + (square[0] - 'a')), static_cast<char>('0' + (square[1] - '1'))};
  }
  void tapSquare(const std::string& square) { tapObject(cellName(square)); }
  // Plays a move by two taps (and a promotion letter by its button) and lets the screen settle.
  void play(const std::string& move) {
    tapSquare(move.substr(0, 2));
    tapSquare(move.substr(2, 2));
    // A fifth character is the promotion letter, as in "a7a8r". It is given only once the pawn has
    // arrived and the choice is open.
    if (move.size() == 5) {
      ASSERT_TRUE(runUntil([this] { return game().promoteChoice && !game().changingScreen; }));
      game().promoteButton(move.substr(4, 1));
    }
    settle();
  }
  void playAll(const std::vector<std::string>& line) {
    for (auto& m : line) {
      play(m);
      // Stops at the first failed move; the rest of the line would be played on a wrong position
      // and bury the real cause in further errors.
      if (HasFatalFailure()) return;
    }
  }
};

}  // namespace testing_support
