// The game screen's panels in a real window, worked with the mouse and keys as SDL reports them:
// the button that opened a panel closes it, so do its close control and Escape (the topmost
// first, before the quit question), and a press that starts on an open panel reaches nothing
// under it, however far it drags.
#include <SDL.h>
#include <gtest/gtest.h>

#include "settings/game_options.h"
#include "support/game_window.h"

namespace {

using testing_support::mouseDrag;
using testing_support::pushKey;

class PanelsWindow : public testing_support::GameWindow {
 protected:
  void SetUp() override { openScene("scena"); }

  // A cell holding a piece of the side to move whose centre lies on `panel`.
  std::string ownPieceCellUnder(const char* panel) {
    runtime->ensureLayout();
    const auto* card = runtime->find(panel);
    for (int riga = 0; riga < 8; ++riga)
      for (int col = 0; col < 8; ++col) {
        const std::string cell{static_cast<char>('0' + col), static_cast<char>('0' + riga)};
        const auto centre = runtime->find(cell)->rect().canvasCenter();
        const auto p = core::getInfo(col, riga, game().board[col][riga]);
        if (p.tipo != 0 && p.colore == game().player && card->rect().containsCanvasPoint(centre)) return cell;
      }
    return {};
  }
};

TEST_F(PanelsWindow, EachPanelClosesByItsButtonItsCloseControlAndEscape) {
  struct Case {
    const char* opener;
    const char* panel;
    const char* closer;
  };
  for (const Case c : {Case{"settingsButton", "settingsObject", "closeSettings"},
                       Case{"boardButton", "boardButtons", "closeBoardButtons"}}) {
    SCOPED_TRACE(c.panel);
    click(c.opener);
    ASSERT_TRUE(shown(c.panel));
    click(c.opener);
    EXPECT_FALSE(shown(c.panel)) << "a second click on its button closes it";
    click(c.opener);
    ASSERT_TRUE(shown(c.panel));
    click(c.closer);
    EXPECT_FALSE(shown(c.panel));
    click(c.opener);
    escape();
    EXPECT_FALSE(shown(c.panel));
    EXPECT_FALSE(game().isAskingConfirm) << "Escape closed the panel and asked nothing";
  }
  // The close control of the end panel shows the board; Escape does the same.
  auto& g = game();
  g.matchFinishes(true);
  frames(2);
  ASSERT_TRUE(shown("endCanvas"));
  click("closeEndCanvas");
  EXPECT_FALSE(shown("endCanvas"));
  EXPECT_TRUE(g.endBoardVisible);
  click("eyeEnd");
  ASSERT_TRUE(shown("endCanvas"));
  escape();
  EXPECT_FALSE(shown("endCanvas"));
}

TEST_F(PanelsWindow, EscapeClosesTheTopmostFirstThenLetsGoThenAsksToQuit) {
  auto& g = game();
  click("41");
  ASSERT_FALSE(g.primaSelezione) << "e2 selected";
  click("settingsButton");
  click("boardButton");  // the options close as the other panel opens
  click("settingsButton");
  ASSERT_TRUE(shown("settingsObject"));
  g.boardButtonsChoice = true;  // both open: the options card stands over the other
  g.boardButtons->setActive(true);
  frames(1);

  escape();
  EXPECT_FALSE(shown("settingsObject"));
  EXPECT_TRUE(shown("boardButtons"));
  escape();
  EXPECT_FALSE(shown("boardButtons"));
  EXPECT_FALSE(g.primaSelezione) << "the piece is still held";
  escape();
  EXPECT_TRUE(g.primaSelezione);
  EXPECT_FALSE(g.isAskingConfirm);
  escape();
  EXPECT_TRUE(g.isAskingConfirm);
  EXPECT_EQ(g.actionToConfirm, core::action::quit);
  escape();
  EXPECT_FALSE(g.isAskingConfirm);
  EXPECT_FALSE(shown("conferma"));
}

TEST_F(PanelsWindow, APressOnAnOpenPanelReachesNothingUnderIt) {
  auto& g = game();
  click("settingsButton");
  ASSERT_TRUE(shown("settingsObject"));
  auto& options = *g.gameOptions;
  const bool lastMove = options.showMovements;
  const std::string under = ownPieceCellUnder("settingsObject");
  ASSERT_FALSE(under.empty()) << "no piece of the side to move under the options card";
  // Dragged from a piece hidden by the card one square up, and along a toggle's row.
  const std::string above{under[0], static_cast<char>(under[1] + 1)};
  mouseDrag(at(under), at(above), [this] { frame(); });
  frames(3);
  const SDL_Point row = at("showMovementsToggle");
  mouseDrag({row.x - 150, row.y}, {row.x + 150, row.y}, [this] { frame(); });
  frames(3);
  EXPECT_EQ(options.showMovements, lastMove) << "a drag across a toggle is not a click on it";
  EXPECT_TRUE(g.primaSelezione) << "no piece was taken through the card";
  EXPECT_TRUE(g.moves.empty());
  EXPECT_TRUE(shown("settingsObject")) << "a press on the card keeps it open";
  // A click on the toggle still works it.
  click("showMovementsToggle");
  EXPECT_NE(options.showMovements, lastMove);
}

}  // namespace
