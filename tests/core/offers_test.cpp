// Resigning and draw offers on one device: against the computer, whose answer follows the move
// number and its last score, and between two people, who agree on the confirmation card.
#include <gtest/gtest.h>

#include "core/game_store.h"
#include "game_fixture.h"
#include "platform/preferences.h"
#include "scripted_engine.h"

namespace {

using testing_support::GameFixture;

struct LoggingStore : core::GameStore {
  std::vector<core::FinishedMatch> logged;
  void logMatch(const core::FinishedMatch& m) override { logged.push_back(m); }
};

class Offers : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    store = std::make_shared<LoggingStore>();
    core::setGameStore(store);
  }
  void TearDown() override {
    core::setGameStore(nullptr);
    GameFixture::TearDown();
  }
  core::uiGame& openAgainstComputer(std::deque<std::string> answers = {}) {
    features::isCpuPlaying = true;
    features::cpuColor = core::nero;
    auto& g = openGame([answers](core::uiGame& g) {
      g.makeUci = [answers] { return testing_support::scriptedUci(answers); };
    });
    waitPlayable();
    return g;
  }
  void yes() { game().yesButton(); }

  std::shared_ptr<LoggingStore> store;
};

TEST_F(Offers, TheComputerTakesADrawFromMoveThirtyWhenItsLastScoreIsWithinThirtyCentipawns) {
  struct Case {
    int movesMade;  // by each side
    const char* lastScore;
    bool accepted;
  } cases[] = {
      {29, "cp 20", true}, {29, "cp -30", true}, {29, "cp 30", true}, {40, "cp 0", true},
      {29, "cp 31", false}, {29, "cp -45", false}, {28, "cp 0", false},
      {29, "", false},  // no score: the library searched by itself, or never for this match
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.movesMade) + " moves, score \"" + c.lastScore + "\"");
    auto& g = openAgainstComputer();
    testing_support::ScriptedAnswers::get().lastScore = c.lastScore;
    g.playerMoves = {c.movesMade, c.movesMade};
    g.boardButton();
    g.drawButton();
    EXPECT_FALSE(g.boardButtons->activeSelf()) << "the choice closes the panel";
    EXPECT_EQ(g.matchFinished, c.accepted);
    EXPECT_EQ(g.matchDraw, c.accepted);
    EXPECT_EQ(dumpValue("notice"), c.accepted ? "none" : "cpuDeclinesDrawStr");
    if (c.accepted) {
      EXPECT_EQ(g.matchEndType, "patta accordata");
      EXPECT_EQ(g.causeStrKey, "drawAgreedStr");
      EXPECT_FALSE(g.endUndo->activeSelf()) << "an agreed end is not taken back";
    } else {
      frames(300);  // five seconds of game time
      EXPECT_EQ(dumpValue("notice"), "none") << "the notice goes by itself";
    }
  }
}

TEST_F(Offers, NoDrawIsOfferedWhileTheComputerIsToMove) {
  features::minTime = features::maxTime = 2;  // the computer's answer waits
  auto& g = openAgainstComputer({"e7e5"});
  testing_support::ScriptedAnswers::get().lastScore = "cp 0";
  g.playerMoves = {29, 29};
  play("e2e4");
  ASSERT_TRUE(g.uci->searchStarted.load());
  g.drawButton();
  EXPECT_FALSE(g.matchFinished);
  EXPECT_EQ(dumpValue("notice"), "none");
}

// A resignation loses whoever is to move, and never counts as a win: at level 10 resigning on the
// computer's move neither unlocks the advanced levels nor raises the progress.
TEST_F(Offers, AResignationAgainstTheComputerIsLoggedAsLost) {
  platform::prefs::setInt("maxLevelAchieved", 0);
  features::level = 10;
  features::minTime = features::maxTime = 2;
  auto& g = openAgainstComputer({"e7e5"});
  play("e2e4");
  ASSERT_EQ(g.player, core::nero) << "the computer is to move";
  g.boardButton();
  g.resignButton();
  EXPECT_TRUE(g.isAskingConfirm);
  EXPECT_EQ(g.actionToConfirm, core::action::resign);
  yes();
  EXPECT_TRUE(g.matchFinished);
  EXPECT_FALSE(g.matchDraw);
  EXPECT_EQ(g.matchEndType, "abbandono");
  EXPECT_EQ(g.eventStrKey, "haiPersoStr");
  EXPECT_EQ(g.causeStrKey, "biancoAbbandonaStr");
  EXPECT_FALSE(g.advancedUnlocked);
  EXPECT_FALSE(g.endUndo->activeSelf());
  g.endQuitButton();
  yes();
  ASSERT_EQ(store->logged.size(), 1u);
  EXPECT_EQ(store->logged[0].player, core::bianco) << "the loser: the player, not the side to move";
  EXPECT_FALSE(store->logged[0].matchDraw);
  EXPECT_EQ(platform::prefs::getInt("maxLevelAchieved", 0), 0);
}

TEST_F(Offers, TwoPeopleResignOnTheirMoveAndAgreeADrawOnTheCard) {
  auto& g = openGame();
  waitPlayable();
  play("e2e4");
  g.drawButton();
  EXPECT_EQ(g.actionToConfirm, core::action::offerDraw);
  g.cancelButton();  // black does not take it
  EXPECT_FALSE(g.matchFinished);
  g.resignButton();
  yes();
  EXPECT_TRUE(g.matchFinished);
  EXPECT_EQ(g.eventStrKey, "biancoVintoStr");
  EXPECT_EQ(g.causeStrKey, "neroAbbandonaStr");

  g.endNewGameButton();
  yes();
  ASSERT_TRUE(runUntil([&] { return !g.matchFinished && playable(); }));
  g.drawButton();
  yes();
  EXPECT_TRUE(g.matchFinished);
  EXPECT_TRUE(g.matchDraw);
  EXPECT_EQ(g.eventStrKey, "pattaStr");
  EXPECT_EQ(g.causeStrKey, "drawAgreedStr");
  g.resignButton();  // nothing to resign any more
  EXPECT_FALSE(g.isAskingConfirm);
}

}  // namespace
