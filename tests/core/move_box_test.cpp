// The move box through the real screen: typed text and keys only, no touches.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "settings/lang.h"
#include "support/recording_speaker.h"

namespace {

using testing_support::RecordingSpeaker;

// Drives the real game with queued platform events, one or two frames at a time, and reads the
// outcome back through the dump lines, the labels and the recording speaker. A test calls open()
// first, because the other helpers act on the running game. From there type() and key() feed the
// box, and enter() plays a whole move and waits for the board.
class MoveBox : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    settings::Lang::resetForTests([] { return 10; });
    services::speaker().install(speaker);
    features::readAloud = true;
  }
  void TearDown() override {
    // The speaker service is reached through a free function, not owned by the fixture, so this
    // test's recorder is taken out before the base tears the game down.
    services::speaker().install(nullptr);
    GameFixture::TearDown();
  }
  // The callback builds the panel and both labels and hands them to the game; the labels hang
  // under the panel. Returning only after the board is playable and settled keeps the first typed
  // letter from arriving too early.
  core::uiGame& open() {
    auto& g = openGame([](core::uiGame& game) {
      auto& canvas = *game.canvas;
      game.moveBox = panel(canvas, "moveBox").ref();
      game.moveBoxTextLabel = label(*game.moveBox, "moveBoxText");
      game.moveBoxMatchesLabel = label(*game.moveBox, "moveBoxMatches");
    });
    waitPlayable();
    settle();
    return g;
  }
  void language(const std::string& name) {
    settings::Lang::language() = name;
    settings::Lang::setLanguage(name);
  }
  void type(const std::string& text) {
    // The whole string travels in one event, so "f3" reaches the box as two characters in a single
    // frame.
    platform::input::queue({platform::InputEvent::Kind::text, 0, {}, text});
    frames(1);
  }
  void key(const std::string& name) {
    // Press and release get a frame each, so the game sees them as separate steps.
    platform::input::queue({platform::InputEvent::Kind::keyDown, 0, {}, name});
    frames(1);
    platform::input::queue({platform::InputEvent::Kind::keyUp, 0, {}, name});
    frames(1);
  }
  // Types a move and Enter, and waits for the board to take it.
  void enter(const std::string& text) {
    type(text);
    key("return");
    settle();
  }
  std::string dump(const std::string& name) {
    platform::DumpLines lines;
    game().dump(lines);
    for (auto& [k, v] : lines)
      if (k == name) return v;
    // A word no entry is expected to hold, so an absent line fails the comparison instead of
    // passing for an empty one.
    return "missing";
  }
  std::shared_ptr<RecordingSpeaker> speaker = std::make_shared<RecordingSpeaker>();
};

TEST_F(MoveBox, ALetterOpensTheBoxWhichOffersTheMatchesAndPlaysOnEnter) {
  auto& g = open();
  EXPECT_EQ(dump("moveBox"), "0");
  type("N");
  EXPECT_EQ(dump("moveBox"), "1");
  EXPECT_TRUE(g.moveBox->activeSelf());
  EXPECT_EQ(dump("moveBoxText"), "N");
  EXPECT_EQ(dump("moveBoxMatches"), "Na3 Nc3 Nf3 Nh3");
  type("f");
  EXPECT_EQ(dump("moveBoxMatches"), "Nf3");
  key("backspace");
  EXPECT_EQ(dump("moveBoxText"), "N");
  // Backspace left "N", so this makes "Nf3" again.
  type("f3");
  EXPECT_EQ(g.moveBoxTextLabel->text(), "Nf3");
  key("return");
  settle();
  ASSERT_EQ(g.moves.size(), 1u);
  EXPECT_EQ(g.moves[0].move, "g1f3");
  EXPECT_EQ(dump("moveBox"), "0");
  EXPECT_FALSE(g.moveBox->activeSelf());
  EXPECT_EQ(speaker->last(), "knight to f3");
  // Coordinates, then castling written with zeros.
  enter("e7e5");
  enter("g2g3");
  enter("Nc6");
  enter("Bg2");
  enter("d6");
  enter("0-0");
  // Nf3 and the six entries above make seven half-moves. Both colours are typed here, and index 6
  // is White's castling, stored as e1g1.
  ASSERT_EQ(g.moves.size(), 7u);
  EXPECT_EQ(g.moves[6].move, "e1g1");
  EXPECT_EQ(dump("san"), "Nf3 e5 g3 Nc6 Bg2 d6 O-O");
}

TEST_F(MoveBox, WhatNamesNoOneMoveIsRefusedAndChangesNothing) {
  struct Case {
    const char* typed;
    const char* spoken;
  };
  // White is to move from the start. The reason depends on how much the text tells: e2e5 starts on
  // a white pawn, so the pawn is named; e7e5 starts on a black one; a bare N fits four moves but
  // gives no square.
  const Case cases[] = {
      {"e5", "Move refused: e5 is not a move"},
      {"zz9", "Move refused: zz9 is not a move"},
      {"Ke2", "Move refused: Ke2 is not a move"},
      {"e2e5", "Move refused: the pawn cannot go to e5"},
      {"e7e5", "Move refused: no piece of yours on e7"},
      {"N", "Move refused: N is not a move"},
  };
  auto& g = open();
  // Taken once for all the cases, which works because each refusal must leave the position as it
  // was.
  const std::string fen = g.rules().fen();
  for (const auto& c : cases) {
    type(c.typed);
    key("return");
    frames(2);
    EXPECT_EQ(speaker->last(), c.spoken) << c.typed;
    EXPECT_EQ(g.refusedNotice, c.spoken) << c.typed;
    EXPECT_EQ(g.rules().fen(), fen) << c.typed;
    EXPECT_TRUE(g.moves.empty()) << c.typed;
    // The box keeps the text to be mended.
    EXPECT_EQ(dump("moveBoxText"), c.typed);
    // Closing also drops the text; otherwise the next case would be appended to this one.
    key("escape");
    EXPECT_EQ(dump("moveBox"), "0") << c.typed;
    EXPECT_FALSE(g.isAskingConfirm) << "Escape closes the box before anything else";
  }
}

TEST_F(MoveBox, TheBoxTakesThePlayersLanguageAndRefusesAmbiguity) {
  auto& g = open();
  language("italiano");
  enter("d4");
  language("deutsch");
  enter("Sf6");
  language("italiano");
  // The small c still names the knight, C in Italian: it lands on f3, as the matches below show.
  enter("cf3");
  enter("d5");
  // Both knights reach d2.
  type("Cd");
  const std::string matches = dump("moveBoxMatches");
  EXPECT_TRUE(matches == "Cbd2 Cfd2" || matches == "Cfd2 Cbd2") << matches;
  type("2");
  key("return");
  frames(2);
  EXPECT_EQ(speaker->last(), "Mossa rifiutata: Cd2 può essere più di una mossa");
  EXPECT_EQ(g.moves.size(), 4u);
  // The refused "Cd2" is still in the box. Two backspaces leave "C", and "bd2" makes "Cbd2", which
  // only the b1 knight can play.
  key("backspace");
  key("backspace");
  type("bd2");
  key("return");
  settle();
  EXPECT_EQ(g.moves.back().move, "b1d2");
  // Lang holds the language outside the fixture, so it is put back for whatever runs next.
  language("english");
}

TEST_F(MoveBox, OpensOnlyOnTheHoldersTurnWithNoCardAndLettersAreNoShortcuts) {
  auto& g = open();
  g.askConfirm(core::action::quit);
  type("e");
  EXPECT_EQ(dump("moveBox"), "0");
  g.cancelButton();
  g.settingsButton();
  type("e");
  EXPECT_EQ(dump("moveBox"), "0");
  g.closeSettings();
  // A letter held with Ctrl is a shortcut, not a move.
  platform::input::queue({platform::InputEvent::Kind::keyDown, 0, {}, "left ctrl"});
  // The Ctrl press is still queued, so both events are handled in the one frame that type() runs.
  type("h");
  platform::input::queue({platform::InputEvent::Kind::keyUp, 0, {}, "left ctrl"});
  frames(1);
  EXPECT_EQ(dump("moveBox"), "0");
  type("h");
  EXPECT_EQ(dump("moveBox"), "1");
  EXPECT_FALSE(g.waitingHint) << "a plain h writes into the box";
  // Opening the question from elsewhere closes the box.
  g.askConfirm(core::action::quit);
  frames(1);
  EXPECT_EQ(dump("moveBox"), "0");
}

}  // namespace
