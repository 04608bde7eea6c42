// The 3D board played with the mouse in a real window: a model pressed, dragged and released
// on a legal square plays its move through the same path as the 2D drag, and one released
// anywhere else goes back to its square.
#include <SDL.h>
#include <gtest/gtest.h>

#include "screens/game/model_carrier.h"
#include "screens/game/ui_game_3d.h"
#include "support/game_window.h"

namespace {

class RealDragWindow : public testing_support::GameWindow {
 protected:
  void SetUp() override { openScene("real"); }
  screens::game::uiGame3D& board() { return static_cast<screens::game::uiGame3D&>(game()); }
  platform::GameObject* modelOn(int col, int riga) {
    const int id = game().boardIDs[col][riga];
    return id < 0 ? nullptr : board().pawns3D[static_cast<size_t>(id)].get();
  }
  // Over the square, standing on it, or raised while held.
  void expectOn(const platform::GameObject& model, int col, int riga, float slack, const char* what, bool held = false) {
    const platform::Vec3 p = model.node().localPosition(), want = board().modelPosition(col, riga);
    EXPECT_NEAR(p.x, want.x, slack) << what;
    EXPECT_NEAR(p.y, want.y, slack) << what;
    EXPECT_NEAR(p.z, held ? -screens::game::ModelCarrier::kLift : want.z, 1e-4) << what;
  }
};

TEST_F(RealDragWindow, ADraggedModelPlaysOnALegalSquareAndGoesBackFromAnIllegalOne) {
  auto& g = game();
  // The knight g1 released on g3, where it cannot go: back on g1, nothing played.
  platform::GameObject* knight = modelOn(6, 0);
  ASSERT_NE(knight, nullptr);
  drag("60", "62", [&] { expectOn(*knight, 6, 2, 0.2f, "held over g3", true); });
  frames(2);
  expectOn(*knight, 6, 0, 1e-4f, "back on g1");
  EXPECT_TRUE(g.moves.empty());

  // Let go of it; then e2 dragged to e4 plays e2e4 and lands there.
  escape();
  platform::GameObject* pawn = modelOn(4, 1);
  ASSERT_NE(pawn, nullptr);
  drag("41", "43", [&] { expectOn(*pawn, 4, 3, 0.2f, "held over e4", true); });
  ASSERT_TRUE(runUntil([&] { return settled(); }));
  ASSERT_EQ(g.moves.size(), 1u);
  EXPECT_EQ(g.moves.back().move.substr(0, 4), "e2e4");
  EXPECT_EQ(modelOn(4, 3), pawn);
  expectOn(*pawn, 4, 3, 1e-4f, "landed on e4");
  // The glide went on from the drop: fewer steps than the two squares from e2 would take.
  ASSERT_FALSE(g.animationSteps().empty());
  EXPECT_LT(g.animationSteps().back(), core::animationStepCount(2));

  // Black's pawn dropped off the board goes back too.
  platform::GameObject* black = modelOn(3, 6);
  const SDL_Point from = at("36");
  testing_support::mouseDrag(from, {from.x, 2}, [this] { frame(); });
  frames(2);
  expectOn(*black, 3, 6, 1e-4f, "back on d7");
  EXPECT_EQ(g.moves.size(), 1u);
}

}  // namespace
