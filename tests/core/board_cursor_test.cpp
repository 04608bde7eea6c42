// The board cursor and the reading keys through the real screen: keys only, no touches.
#include <gtest/gtest.h>

#include "core/game_store.h"
#include "game_fixture.h"
#include "settings/lang.h"
#include "support/recording_speaker.h"

namespace {

using testing_support::RecordingSpeaker;

// Gives back the same record whatever key is asked for, or nothing while none is set, and drops
// the log of finished matches.
struct OneMatchStore : core::GameStore {
  std::optional<core::AllGameData> saved;
  void saveGameData(const core::AllGameData& record, const std::string&) override { saved = record; }
  std::optional<core::AllGameData> loadGameData(const std::string&) override { return saved; }
  void logMatch(const core::FinishedMatch&) override {}
};

class BoardCursor : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    settings::Lang::resetForTests([] { return 10; });
    services::speaker().install(speaker);
    // Turned on after the base set-up, which resets the match features.
    features::readAloud = true;
  }
  void TearDown() override {
    // The speaker and the store are global, so both are taken out here; otherwise the next test
    // would still find this one's.
    services::speaker().install(nullptr);
    core::setGameStore(nullptr);
    GameFixture::TearDown();
  }
  // The modifier goes into the queue first, so it is already down when the key arrives in the same
  // frame. Both are released in a second frame, which makes the next call a new press even for the
  // same key.
  void key(const std::string& name, const std::string& modifier = {}) {
    if (!modifier.empty()) platform::input::queue({platform::InputEvent::Kind::keyDown, 0, {}, modifier});
    platform::input::queue({platform::InputEvent::Kind::keyDown, 0, {}, name});
    frames(1);
    if (!modifier.empty()) platform::input::queue({platform::InputEvent::Kind::keyUp, 0, {}, modifier});
    platform::input::queue({platform::InputEvent::Kind::keyUp, 0, {}, name});
    frames(1);
  }
  void keys(const std::vector<std::string>& names) {
    for (auto& n : names) key(n);
  }
  // Board cells are named by column and row counted from 0, so "41" is e2; on the promotion card
  // the name is that of a button.
  std::string ringOn() {
    auto* target = game().cursorRing.target();
    return target ? target->name() : "none";
  }
  std::shared_ptr<RecordingSpeaker> speaker = std::make_shared<RecordingSpeaker>();
};

TEST_F(BoardCursor, ArrowsAndEnterPlayAMoveAndTheRingShowsOnlyAfterAKey) {
  auto& g = openGame();
  waitPlayable();
  // Frames without a key, to show that the ring does not come by itself.
  frames(5);
  EXPECT_EQ(ringOn(), "none");
  key("up");  // the first key shows the cursor on the king's pawn
  EXPECT_EQ(ringOn(), "41");
  EXPECT_EQ(speaker->last(), "e2, white pawn");
  key("return");
  // False means that a piece is picked up and the next choice is its destination.
  EXPECT_FALSE(g.primaSelezione);
  EXPECT_EQ(g.firstCell, "e2");
  keys({"up", "up"});
  EXPECT_EQ(ringOn(), "43");
  EXPECT_EQ(speaker->last(), "e4, empty");
  key("space");
  settle();
  EXPECT_EQ(g.moves.size(), 1u);
  EXPECT_EQ(g.moves[0].move, "e2e4");
  EXPECT_EQ(speaker->last(), "pawn to e4");
  // The edges hold the cursor.
  keys({"left", "left", "left", "left", "left", "left"});
  // Four steps from the e file reach the a file; the other two change nothing, and the row stays
  // that of e4.
  EXPECT_EQ(ringOn(), "03");
}

TEST_F(BoardCursor, SeenFromBlackTheArrowsTurnWithTheBoard) {
  auto& g = openGame();
  waitPlayable();
  g.changeViewButton(-1);
  ASSERT_FALSE(g.whiteView);
  key("up");
  EXPECT_EQ(ringOn(), "36");  // d7, the black king's pawn as black sees it
  key("up");
  EXPECT_EQ(ringOn(), "35");
  key("right");
  // From d6 to c6: with the board turned, right lowers the column, as up lowered the row.
  EXPECT_EQ(ringOn(), "25");
}

TEST_F(BoardCursor, EnterOnAnotherPieceReselectsAndOnTheSameLetsGo) {
  auto& g = openGame();
  waitPlayable();
  // The first key only shows the cursor on e2. Return picks that pawn, right goes to f2, and the
  // second return changes the choice instead of trying a move.
  keys({"up", "return", "right", "return"});
  EXPECT_EQ(g.firstCell, "f2");
  key("return");
  EXPECT_TRUE(g.primaSelezione);
  keys({"up", "return"});  // f3 is empty: not a piece of the holder
  EXPECT_EQ(speaker->last(), "Move refused: no piece of yours on f3");
  EXPECT_TRUE(g.moves.empty());
}

TEST_F(BoardCursor, PromotionThroughTheCard) {
  // White king e1, black king h8 and a white pawn on a7, one step from promotion. The board is
  // indexed by column, then row.
  core::Board b{};
  b[4][0] = core::reBianco;
  b[7][7] = core::reNero;
  b[0][6] = core::pedoneBianco;
  core::AllGameData record;
  record.board = b;
  record.player = core::bianco;
  record.level = 1;
  auto store = std::make_shared<OneMatchStore>();
  store->saved = record;
  // The store and the load flag have to be in place before the screen opens, because it takes its
  // position from them then.
  core::setGameStore(store);
  features::load = true;
  // The fixture's cards are empty panels, so the four buttons are added here, to both cards,
  // whichever one the screen shows.
  auto& g = openGame([](core::uiGame& screen) {
    for (auto* card : {&screen.promozione2D, &screen.promozione3D})
      for (const char* name : {"promote_q", "promote_r", "promote_b", "promote_n"}) child(**card, name);
  });
  waitPlayable();
  // The cursor starts on e2 although the square is empty here. Four lefts lead to a2 and five ups
  // to a7.
  key("up");  // e2
  keys({"left", "left", "left", "left", "up", "up", "up", "up", "up", "return", "up", "return"});  // a7 to a8
  ASSERT_TRUE(runUntil([&] { return g.promoteChoice && !g.changingScreen; }));
  // From the queen, two steps right reach the bishop and one left goes back to the rook.
  keys({"right", "right", "left"});
  EXPECT_EQ(ringOn(), "promote_r");
  EXPECT_EQ(speaker->last(), "rook");
  key("return");
  settle();
  frames(2);
  EXPECT_EQ(g.moves.back().move, "a7a8r");
  EXPECT_EQ(g.board[0][7], core::torreBianco);
  // The rook on a8 looks along the empty eighth rank at the king on h8, hence the check.
  EXPECT_EQ(speaker->last(), "pawn to a8, promotes to rook, check");
}

TEST_F(BoardCursor, ReadingKeys) {
  features::timedGame = true;
  openGame();
  waitPlayable();
  key("l", "left alt");
  EXPECT_EQ(speaker->last(), "no move yet");
  playAll({"g1f3", "e7e5"});
  key("l", "left alt");
  EXPECT_EQ(speaker->last(), "last move, black: pawn to e5");
  key("b", "left alt");
  // Kings come first and pawns last, and pieces of one kind go by file. The moved pawn is read on
  // e5, its present square.
  EXPECT_EQ(speaker->last(),
            "black: king e8, queen d8, rook a8, rook h8, bishop c8, bishop f8, knight b8, knight g8, pawn a7, pawn b7, "
            "pawn c7, pawn d7, pawn e5, pawn f7, pawn g7, pawn h7");
  key("t", "left alt");
  // The times depend on how fast the test runs, so only the words around them are compared.
  EXPECT_EQ(speaker->last().substr(0, 6), "white ");
  EXPECT_NE(speaker->last().find(", black "), std::string::npos);
  EXPECT_EQ(game().moves.size(), 2u) << "the reading keys move nothing";
}

}  // namespace
