// The 3D screen "real" headless at 1280 x 720 with the real engine library: models under the
// cells of their names in both views, the board turns and their steps, model orientations,
// castling take-backs, new matches and the banner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene3d.h"
#include "platform/screen.h"
#include "platform/world_canvas.h"
#include "settings/features.h"
#include "settings/game_options.h"
#include "settings/lang.h"
#include "screens/game/real_scene.h"
#include "screens/game/ui_game_3d.h"
#include "support/match_features.h"
#include "support/run_until.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using settings::features;

// Each test calls open() itself, because the opponent and the rotation option differ between them.
// The pointer g is borrowed from the running scene, so it is good only while the runtime lives,
// and every new open() has to fetch it again.
class RealScene : public ::testing::Test {
 protected:
  // The preferences, the match features and the rotation option are put in place before the scene
  // loads, so the builder and the controller start from known values. A failed ASSERT here leaves
  // only open(), not the test that called it.
  void open(bool cpu, bool rotate = true) {
    platform::log::setEcho(false);
    platform::prefs::reset();
    platform::prefs::setInt("rotateChessboard", rotate ? 1 : 0);
    testing_support::resetMatchFeatures();
    features::isCpuPlaying = cpu;
    // The backend starts tall, 720 by 1280, while the check after the first frame expects 1280 by
    // 720: the screen must have turned to landscape by then.
    backend = std::make_unique<platform::headless::HeadlessBackend>(720, 1280);
    runtime = std::make_unique<platform::Runtime>(*backend);
    platform::scenes::registerBuilder("real", screens::game::buildReal);
    ASSERT_TRUE(runtime->loadSceneNow("real"));
    runtime->frame();
    ASSERT_EQ(platform::screen::size(), Vec2(1280, 720));
    g = dynamic_cast<screens::game::uiGame3D*>(runtime->scene()->controller());
    ASSERT_NE(g, nullptr);
    settle();
  }
  void TearDown() override {
    // The runtime was built on a reference to the backend, so it has to go first. Calling this
    // twice does no harm, since resetting an empty pointer does nothing.
    runtime.reset();
    backend.reset();
  }
  // Frames until the screen waits for a touch (the engine is a real one: allow it time).
  void settle() {
    ASSERT_TRUE(testing_support::runUntil(*runtime, [this] { return g->waitingForTouch() && !g->changingScreen; }));
  }
  // Goes through the input queue and the object's place on the screen rather than calling the
  // controller, so a hidden object or one with no screen point fails the test here.
  void tap(const std::string& name) {
    GameObject* o = runtime->find(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    auto at = platform::screenCentreOf(*o);
    ASSERT_TRUE(at) << name;
    // The press and the release each get a frame of their own, at the same point, so the screen
    // sees them as two separate events.
    platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, *at, {}});
    runtime->frame();
    platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, *at, {}});
    runtime->frame();
  }
  // Letter and digit both become counts from zero: for "e2", 'e' - 'a' is 4 and '2' - '1' is 1,
  // which gives "41".
  static std::string cellName(const std::string& square) {
    return {static_cast<char>('0' + (square[0] - 'a')), static_cast<char>('0' + (square[1] - '1'))};
  }
  // "e2e4" taps "41" and then "43". Characters after the fourth are ignored, so a promotion letter
  // has no effect here.
  void play(const std::string& move) {
    tap(cellName(move.substr(0, 2)));
    tap(cellName(move.substr(2, 2)));
    settle();
  }
  GameObject* modelOn(int col, int riga) const {
    // The board is indexed by column first. A negative id means an empty square and gives null;
    // otherwise the id is the model's index in pawns3D.
    const int id = g->boardIDs[col][riga];
    return id >= 0 ? g->pawns3D[static_cast<size_t>(id)].get() : nullptr;
  }
  // The first cell the camera's ray through the model's foot meets.
  std::string cellUnder(GameObject& model) {
    auto* camera = platform::sceneCamera();
    auto at = platform::projectToScreen(*camera, model.node().worldPosition());
    if (!at) return "none";
    // The hits also contain other objects, so a cell is recognised by its two-character name.
    for (auto& hit : platform::hitTest(*at))
      if (hit.object->name().size() == 2) return hit.object->name();
    return "none";
  }
  // The model's turn about the pivot's third axis, from where its first axis points.
  static float standingTurn(GameObject& model) {
    // The first axis turned to (0, 1, 0) gives 90 and to (0, -1, 0) gives -90. Rounding to whole
    // degrees lets the tests compare with EXPECT_EQ.
    const Vec3 x = model.node().localRotation() * Vec3(1, 0, 0);
    return std::round(glm::degrees(std::atan2(x.y, x.x)));
  }

  std::unique_ptr<platform::headless::HeadlessBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
  screens::game::uiGame3D* g = nullptr;
};

TEST_F(RealScene, EveryModelStandsUnderTheCellOfItsSquareInBothViews) {
  open(false);
  for (int view : {1, 0}) {
    g->changeViewButton(view);
    EXPECT_FALSE(g->alreadyRotating);  // a view asked for by number turns at once
    EXPECT_EQ(g->boardTurnDegrees(), view == 1 ? 0 : 180);
    for (int col = 0; col < 8; ++col)
      for (int riga : {0, 1, 6, 7}) {
        GameObject* m = modelOn(col, riga);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(cellUnder(*m), cellName(std::string{static_cast<char>('a' + col), static_cast<char>('1' + riga)}))
            << "view " << view << " col " << col << " riga " << riga;
      }
  }
  // The loop ends in black's view, and e2 is still over "41": cell names belong to squares, not to
  // places on the screen.
  EXPECT_EQ(cellUnder(*modelOn(4, 1)), "41");
}

TEST_F(RealScene, TwoPeopleWithRotationTurnTenDegreeStepsTowardsTheMoverAndBackOnUndo) {
  open(false);
  const std::string caption = settings::Lang::getString("whiteViewStr");
  play("e2e4");
  // Eighteen steps of 10 degrees make the half turn of 180.
  std::vector<float> forward(18, 10.0f);
  EXPECT_EQ(g->turnSteps(), forward);
  EXPECT_FALSE(g->whiteView);
  EXPECT_EQ(g->boardTurnDegrees(), 180);
  EXPECT_EQ(g->colorViewText->text(), caption);
  // Black moves on the turned board by the same cell names.
  play("e7e5");
  EXPECT_EQ(g->boardTurnDegrees(), 0);
  EXPECT_EQ(g->turnSteps().size(), 36u);
  g->undoButton();
  settle();
  // turnSteps() keeps the steps of all turns so far. The two moves left 2 x 18 = 36, so what the
  // undo added starts at index 36.
  std::vector<float> back(g->turnSteps().begin() + 36, g->turnSteps().end());
  EXPECT_EQ(back, std::vector<float>(18, -10.0f));
  EXPECT_EQ(g->boardTurnDegrees(), 180);
  EXPECT_EQ(g->moves.size(), 1u);
}

TEST_F(RealScene, AgainstTheComputerOrWithRotationOffTheBoardNeverTurnsByItself) {
  // Each pair has just one reason for the board to stay still: first the computer opponent, then
  // the option switched off.
  for (auto [cpu, rotate] : {std::pair{true, true}, {false, false}}) {
    open(cpu, rotate);
    const size_t before = g->turnSteps().size();  // the after-render step's view, if any
    // These are bare taps because play() would wait for the screen to settle; a fixed 60 frames
    // gives an unwanted turn time to show itself.
    tap("41");
    tap("43");
    for (int i = 0; i < 60; ++i) runtime->frame();
    EXPECT_FALSE(g->changingScreen);
    EXPECT_EQ(g->turnSteps().size(), before) << cpu;
    EXPECT_TRUE(g->whiteView);
    TearDown();
  }
}

TEST_F(RealScene, ATurnAskedDuringATurnIsDroppedAndKeepsTheCaption) {
  open(false);
  // A negative number starts a turn in steps, unlike 1 and 0, which turn at once. Had either later
  // request been accepted, the list would not hold exactly eighteen steps of 10.
  g->changeViewButton(-1);
  ASSERT_TRUE(g->alreadyRotating);
  const std::string caption = g->colorViewText->text();
  runtime->frame();
  g->changeViewButton(-2);
  g->changeViewButton(1);
  EXPECT_EQ(g->colorViewText->text(), caption);
  for (int i = 0; i < 60; ++i) runtime->frame();
  EXPECT_FALSE(g->alreadyRotating);
  EXPECT_FALSE(g->changingScreen);
  EXPECT_EQ(g->turnSteps(), std::vector<float>(18, 10.0f));
  EXPECT_FALSE(g->whiteView);
}

TEST_F(RealScene, KingsAndKnightsStandTurnedAndAPromotedKnightFacesForItsColour) {
  open(false);
  EXPECT_EQ(standingTurn(*modelOn(4, 0)), 90);   // white king
  EXPECT_EQ(standingTurn(*modelOn(4, 7)), 90);   // black king
  EXPECT_EQ(standingTurn(*modelOn(1, 0)), -90);  // white knight
  EXPECT_EQ(standingTurn(*modelOn(6, 7)), 90);   // black knight
  EXPECT_EQ(standingTurn(*modelOn(3, 0)), 0);    // white queen
  // player names the side to move next: black next means white promoted.
  for (auto [nextPlayer, col, riga, turn] : {std::tuple{core::nero, 0, 1, -90.0f}, {core::bianco, 0, 6, 90.0f}}) {
    const int id = g->boardIDs[col][riga];
    // Material and place are read from the pawn before the swap, as the new model must take over
    // both.
    auto material = screens::game::materialOf(*modelOn(col, riga));
    const Vec3 at = modelOn(col, riga)->node().localPosition();
    g->player = nextPlayer;
    g->replacePiece(id, nextPlayer == core::nero ? core::cavalloBianco : core::cavalloNero);
    GameObject* knight = g->pawns3D[static_cast<size_t>(id)].get();
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(standingTurn(*knight), turn);
    EXPECT_EQ(screens::game::materialOf(*knight), material);
    EXPECT_EQ(knight->node().localPosition(), at);
    EXPECT_NEAR(knight->node().localScale().x, 0.52f, 1e-6);  // a pawn's 0.9 is gone
  }
  // A code that names no piece changes nothing; neither does a wrong promotion letter.
  GameObject* before = modelOn(1, 1);
  g->replacePiece(g->boardIDs[1][1], 13);
  g->promuovi(g->boardIDs[1][1], 1, 1, 'x');
  // The same pointer shows that the model was not replaced.
  EXPECT_EQ(modelOn(1, 1), before);
}

TEST_F(RealScene, ACastlingAndItsTakeBackMoveTheRookModel) {
  open(false, false);
  // These moves take the knight from g1 and the bishop from f1, so white may castle on the next
  // move.
  for (const char* m : {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"}) play(m);
  // The pointer is taken while the rook is on h1; after castling that square is empty and
  // modelOn(7, 0) would find nothing.
  GameObject* rook = modelOn(7, 0);
  ASSERT_NE(rook, nullptr);
  play("e1g1");
  EXPECT_EQ(rook->node().localPosition(), g->modelPosition(5, 0));
  EXPECT_EQ(modelOn(6, 0)->node().localPosition(), g->modelPosition(6, 0));
  g->undoButton();
  settle();
  EXPECT_EQ(rook->node().localPosition(), g->modelPosition(7, 0));
  EXPECT_EQ(modelOn(4, 0)->node().localPosition(), g->modelPosition(4, 0));
}

TEST_F(RealScene, ACaptureHidesTheTakenModelAndItsTakeBackShowsIt) {
  open(false, false);
  for (const char* m : {"e2e4", "d7d5"}) play(m);
  // Fetched before the capture, since afterwards d5 belongs to the white pawn. The taken model is
  // only made inactive, so this pointer also serves after the undo.
  GameObject* taken = modelOn(3, 4);
  play("e4d5");
  EXPECT_FALSE(taken->activeSelf());
  g->undoButton();
  settle();
  EXPECT_TRUE(taken->activeSelf());
  EXPECT_EQ(taken->node().localPosition(), g->modelPosition(3, 4));
}

TEST_F(RealScene, ANewMatchRemovesTheModelsAndBuildsThirtyTwoAgain) {
  open(false, false);
  play("e2e4");
  // These copied references are expected to turn false once their models are removed, which tells
  // the old set from the new one.
  std::vector<platform::Ref<GameObject>> old = g->pawns3D;
  g->startNewGame();
  for (int i = 0; i < 3; ++i) runtime->frame();
  for (auto& m : old) EXPECT_FALSE(m);
  int models = 0;
  for (auto& m : g->pawns3D) models += m ? 1 : 0;
  EXPECT_EQ(models, 32);
  EXPECT_EQ(g->pivotChessboard->childCount(), 33u);  // the models and the cells' canvas
}

TEST_F(RealScene, TheBannerFitsTheCanvasAndPlacesTheCamera) {
  open(true);
  g->bannerLoaded(105);
  runtime->ensureLayout();
  EXPECT_NEAR(g->canvasRect->rect().height(), 795, 0.01);
  EXPECT_EQ(g->mainCameraTran->node().localPosition(), Vec3(0, 7.67f, -4.68f));
  EXPECT_FALSE(settings::GameOptions::gameOptions->rotateChessboardToggle->gameObject().activeSelf());
}

// The total time keeps its three-line text for scripts, and the panel shows it on one line.
TEST_F(RealScene, TheTotalTimeShowsOnOneLine) {
  open(false);
  // 425 seconds become 0 hours, 7 minutes and 5 seconds; only the seconds are padded to two
  // digits.
  g->globalTime->setText(g->formatta(platform::TimeSpan::fromSeconds(7 * 60 + 5)));
  runtime->frame();
  EXPECT_EQ(g->globalTime->text(), "0h\n7m\n05s");
  EXPECT_FALSE(g->globalTime->enabled());
  auto* shown = runtime->find("globalTimeLine")->getComponent<platform::Label>();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->enabled());
  EXPECT_EQ(shown->text(), "0h 7m 05s");
}

}  // namespace
