// The screen around the board: drawing order and board turn, piece sets, clocks, the
// confirmation table, hints, the undo queue and the advanced-levels unlock.
#include <gtest/gtest.h>

#include "core/game_store.h"
#include "game_fixture.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "scripted_engine.h"
#include "settings/lang.h"

namespace {

using testing_support::GameFixture;

struct CountingStore : core::GameStore {
  std::string savedKey;
  int saves = 0, logged = 0;
  void saveGameData(const core::AllGameData&, const std::string& key) override {
    ++saves;
    savedKey = key;
  }
  void logMatch(const core::FinishedMatch&) override { ++logged; }
};

class Screen : public GameFixture {
 protected:
  void TearDown() override {
    core::setGameStore(nullptr);
    platform::clock::setSource({});
    GameFixture::TearDown();
  }
  std::vector<float> pieceHeights() {
    std::vector<float> ys;
    for (auto& c : game().gridPawns->children()) ys.push_back(c->rect().anchoredPosition().y);
    return ys;
  }
  void useClock() {
    now = platform::clock::systemNow();
    platform::clock::setSource([this] { return now; });
  }
  platform::DateTime now;
};

TEST_F(Screen, DrawingOrderAfterAMoveAndAfterBoardTurns) {
  platform::prefs::setInt("threeDim", 1);
  auto& g = openGame();
  waitPlayable();
  EXPECT_TRUE(g.threeDim);
  auto sortedDown = [](const std::vector<float>& ys) { return std::is_sorted(ys.rbegin(), ys.rend()); };
  EXPECT_TRUE(sortedDown(pieceHeights()));
  playAll({"g1f3", "b8c6"});
  // Farther pieces first: the order stays sorted from the top rank down.
  EXPECT_TRUE(sortedDown(pieceHeights()));
  auto offsets = std::pair(g.gridPawns->rect().offsetMin(), g.gridPawns->rect().offsetMax());
  auto order = std::vector<platform::GameObject*>();
  for (auto& c : g.gridPawns->children()) order.push_back(c.get());
  g.changeViewButton(-1);
  EXPECT_FALSE(g.whiteView);
  auto turned = pieceHeights();
  EXPECT_TRUE(std::is_sorted(turned.begin(), turned.end()));
  float w = g.gridPawns->rect().width() / 8;
  EXPECT_FLOAT_EQ(g.gridPawns->rect().offsetMin().y, offsets.first.y + w);
  EXPECT_FLOAT_EQ(g.gridPawns->rect().offsetMax().y, offsets.second.y + w);
  EXPECT_TRUE(g.imagesIDs[0]->rect().flippedX());
  g.changeViewButton(0);  // already black's view: only the caption
  EXPECT_FALSE(g.whiteView);
  g.changeViewButton(-1);
  EXPECT_TRUE(g.whiteView);
  EXPECT_EQ(g.gridPawns->rect().offsetMin(), offsets.first);
  EXPECT_EQ(g.gridPawns->rect().offsetMax(), offsets.second);
  std::vector<platform::GameObject*> back;
  for (auto& c : g.gridPawns->children()) back.push_back(c.get());
  EXPECT_EQ(back, order);
  // A move on black's view keeps the nearer pieces (now the upper ranks) drawn last.
  g.changeViewButton(0);
  play("e2e4");
  auto afterMove = pieceHeights();
  EXPECT_TRUE(std::is_sorted(afterMove.begin(), afterMove.end()));
}

TEST_F(Screen, SwitchingThePieceSetTwiceRestoresEverySprite) {
  platform::prefs::setInt("threeDim", 0);
  auto& g = openGame();
  waitPlayable();
  playAll({"e2e4", "d7d5", "e4d5"});
  int taken = g.moves.back().ID2;
  std::vector<platform::Sprite> before;
  for (auto& img : g.imagesIDs) before.push_back(img->sprite());
  g.changeDimButton();
  EXPECT_TRUE(g.threeDim);
  EXPECT_EQ(platform::prefs::getInt("threeDim", 0), 1);
  EXPECT_EQ(g.imagesIDs[0]->sprite(), g.images3D[core::torreNero]);  // a8, the first piece made
  EXPECT_FLOAT_EQ(g.imagesIDs[0]->rect().sizeDelta().y, 2 * g.imagesIDs[0]->rect().sizeDelta().x);
  EXPECT_FALSE(g.imagesIDs[static_cast<size_t>(taken)]->gameObject().activeSelf());
  g.changeDimButton();
  EXPECT_EQ(platform::prefs::getInt("threeDim", 1), 0);
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(g.imagesIDs[k]->sprite(), before[k]) << k;
  EXPECT_FALSE(g.imagesIDs[static_cast<size_t>(taken)]->gameObject().activeSelf());
  // The board still plays after the re-skin.
  playAll({"b8c6"});
  EXPECT_EQ(g.imagesIDs[static_cast<size_t>(g.boardIDs[2][5])]->gameObject().name(), std::to_string(g.boardIDs[2][5]));
}

TEST_F(Screen, ClocksChargeTheTurnAndCreditTheIncrement) {
  useClock();
  features::timedGame = true;
  features::timing = 0;
  auto& g = openGame();
  waitPlayable();
  frames(10);
  EXPECT_EQ(g.timerWhite->text(), "5:00");
  now += platform::TimeSpan::fromSeconds(12.7);
  play("e2e4");
  EXPECT_EQ(g.whiteHourGlass, platform::TimeSpan::fromSeconds(318));
  EXPECT_EQ(g.timeWhite->text(), "0:12");
  EXPECT_EQ(g.timerWhite->text(), "5:18");
  now += platform::TimeSpan::fromSeconds(3);
  g.undoButton();  // taking back charges black's running turn and credits white's... increment
  settle();
  EXPECT_EQ(g.blackHourGlass, platform::TimeSpan::fromSeconds(300 - 3 + 30));
  EXPECT_EQ(g.player, core::bianco);
  // Black's clock runs out on its turn: two people, so black has lost on time.
  play("e2e4");
  now += platform::TimeSpan::fromSeconds(400);
  ASSERT_TRUE(runUntil([&] { frames(1); return g.matchFinished; }));
  EXPECT_EQ(g.matchEndType, "tempo esaurito");
  EXPECT_EQ(g.eventStrKey, "biancoVintoStr");
  EXPECT_EQ(g.causeStrKey, "neroTempoStr");
  EXPECT_FALSE(g.endUndo->activeSelf());
  EXPECT_EQ(g.timerBlack->text(), "0:00");
  std::string shown = g.globalTime->text();
  now += platform::TimeSpan::fromSeconds(5);
  frames(130);
  EXPECT_EQ(g.globalTime->text(), shown);  // a finished timed match stops the total time
  // Any confirmed dialog shows the end panel's undo again.
  g.endNewGameButton();
  g.actionToConfirm = core::action::nothing;
  g.yesButton();
  EXPECT_TRUE(g.endUndo->activeSelf());
}

TEST_F(Screen, QuitAsksNothingOnceTheMatchHasEnded) {
  auto store = std::make_shared<CountingStore>();
  core::setGameStore(store);
  platform::scenes::registerBuilder("main", [](platform::Scene&) {});
  auto& g = openGame();
  waitPlayable();
  playAll({"f2f3", "e7e5", "g2g4", "d8h4"});
  frames(2);
  ASSERT_TRUE(g.matchFinished);
  g.quitButton();
  EXPECT_FALSE(g.isAskingConfirm) << "the end panel is in the way";
  g.changeEye();  // the board shows: the quit button is free
  g.quitButton();
  EXPECT_FALSE(g.isAskingConfirm);
  EXPECT_EQ(store->logged, 1);
  EXPECT_EQ(store->saves, 0) << "a finished match is not saved for resuming";
  EXPECT_TRUE(runtime->sceneLoadPending());
}

TEST_F(Screen, TotalTimeKeepsCountingAfterAnUntimedMate) {
  useClock();
  auto& g = openGame();
  waitPlayable();
  playAll({"f2f3", "e7e5", "g2g4", "d8h4"});
  frames(2);
  ASSERT_TRUE(g.matchFinished);
  now += platform::TimeSpan::fromSeconds(3 * 3600 + 4 * 60 + 5);
  frames(130);
  EXPECT_EQ(g.globalTime->text(), "3h 4m 05s");
}

TEST_F(Screen, ConfirmationTable) {
  auto store = std::make_shared<CountingStore>();
  core::setGameStore(store);
  platform::scenes::registerBuilder("main", [](platform::Scene&) {});
  auto& g = openGame();
  waitPlayable();
  play("e2e4");
  // Quit, cancelled, closes only the dialog; confirmed, it saves the match under the two-person key.
  g.quitButton();
  EXPECT_TRUE(g.isAskingConfirm);
  EXPECT_TRUE(g.buttonsNotActive());
  g.cancelButton();
  EXPECT_FALSE(g.isAskingConfirm);
  EXPECT_FALSE(g.endCanvas->activeSelf());
  g.quitButton();
  g.yesButton();
  EXPECT_EQ(store->saves, 1);
  EXPECT_EQ(store->savedKey, features::gameDataKey2);
  EXPECT_TRUE(runtime->sceneLoadPending());
  frames(1);
  EXPECT_EQ(runtime->scene()->name(), "main");
  // A new match from the board panel starts at once: no interstitial is ever loaded.
  openGame();
  waitPlayable();
  play("d2d4");
  game().newGameButton();
  EXPECT_EQ(game().actionToConfirm, core::action::newGame);
  game().yesButton();
  EXPECT_FALSE(game().isFirstMatch);
  EXPECT_TRUE(game().moves.empty());
  waitPlayable();
  // Once the match has ended, neither the end panel's quit nor the quit button asks: the match is
  // logged and the menu follows, and nothing is saved.
  playAll({"f2f3", "e7e5", "g2g4", "d8h4"});
  frames(2);
  game().endQuitButton();
  EXPECT_FALSE(game().isAskingConfirm);
  EXPECT_FALSE(game().endCanvas->activeSelf());
  EXPECT_EQ(store->logged, 1);
  EXPECT_EQ(store->saves, 1) << "only the first match's quit saved";
  game().onFocus(false);  // logged once only
  EXPECT_EQ(store->logged, 1);
  EXPECT_TRUE(runtime->sceneLoadPending());
}

TEST_F(Screen, HintsAreShownAndRefusedOnTheOpponentsTurn) {
  auto& g = openGame([](core::uiGame& g) { g.makeUci = [] { return testing_support::scriptedUci({"e4d5"}); }; });
  waitPlayable();
  playAll({"e2e4", "d7d5"});
  g.hintButton();
  EXPECT_TRUE(g.waitingHint);
  ASSERT_TRUE(runUntil([&] { return !g.waitingHint; }));
  EXPECT_EQ(g.cell[4][3], core::cellColor::verde);
  EXPECT_EQ(g.cell[3][4], core::cellColor::rosso);
  EXPECT_EQ(dumpValue("hintFrom"), "43");
  EXPECT_TRUE(g.moves.size() == 2);  // a hint never moves
}

TEST_F(Screen, HintRefusedWhileTheEngineMoves) {
  features::isCpuPlaying = true;
  features::cpuColor = core::nero;
  features::minTime = 1;
  features::maxTime = 1;
  auto& g = openGame();
  waitPlayable();
  play("e2e4");
  ASSERT_TRUE(g.uci->searchStarted.load());
  g.hintButton();
  EXPECT_FALSE(g.waitingHint);
}

TEST_F(Screen, QuickUndoPressesQueueFourAndDropTheFifth) {
  features::isCpuPlaying = true;
  features::cpuColor = core::nero;
  auto& g = openGame([](core::uiGame& g) {
    g.makeUci = [] { return testing_support::scriptedUci({"e7e5", "b8c6", "g8f6", "f8c5"}); };
  });
  waitPlayable();
  for (auto* m : {"e2e4", "g1f3", "f1c4", "b1c3"}) {
    size_t expected = g.moves.size() + 2;
    play(m);
    ASSERT_TRUE(runUntil([&] { return g.moves.size() == expected && settled(); }));
  }
  for (int i = 0; i < 6; ++i) g.undoButton();  // one sequence runs, four wait, one is dropped
  EXPECT_EQ(g.undoRedo.size(), 4u);
  settle();
  EXPECT_TRUE(g.moves.empty());  // the first and three queued take back two each; the fourth finds none
  EXPECT_EQ(g.redoMoves.size(), 8u);
  EXPECT_EQ(g.player, core::bianco);
  // Redo replays two at a time and never lets the engine answer a replayed position twice.
  g.redoButton();
  settle();
  EXPECT_EQ(g.moves.size(), 2u);
  EXPECT_EQ(g.player, core::bianco);
}

TEST_F(Screen, TwoPeopleUndoTakesBackOneMoveEach) {
  auto& g = openGame();
  waitPlayable();
  playAll({"e2e4", "e7e5", "g1f3"});
  g.undoButton();
  settle();
  EXPECT_EQ(g.moves.size(), 2u);
  EXPECT_EQ(g.player, core::bianco);
  g.undoButton();
  settle();
  EXPECT_EQ(g.player, core::nero);
  EXPECT_EQ(g.playerMoves[0], 0);
  EXPECT_EQ(g.playerMoves[1], 1);
}

TEST_F(Screen, AdvancedLevelsUnlockWhenTheEngineIsMatedAtLevelTen) {
  for (int level : {10, 9}) {
    auto store = std::make_shared<CountingStore>();
    core::setGameStore(store);
    platform::prefs::setInt("maxLevelAchieved", 0);
    features::level = level;
    features::isCpuPlaying = true;
    features::cpuColor = core::nero;
    auto& g = openGame([](core::uiGame& g) { g.makeUci = [] { return testing_support::scriptedUci({"f7f6", "g7g5"}); }; });
    waitPlayable();
    play("e2e4");
    ASSERT_TRUE(runUntil([&] { return g.moves.size() == 2 && settled(); }));
    play("d2d4");
    ASSERT_TRUE(runUntil([&] { return g.moves.size() == 4 && settled(); }));
    play("d1h5");
    frames(2);
    ASSERT_TRUE(g.matchFinished) << level;
    EXPECT_EQ(g.eventStrKey, "haiVintoStr");
    EXPECT_EQ(g.advancedUnlocked, level == 10);
    EXPECT_EQ(g.advancedForm->activeSelf(), level == 10);
    EXPECT_EQ(g.endCanvas->activeSelf(), level != 10);
    EXPECT_EQ(store->logged, 1) << "every match is logged the moment it ends";
  }
}

TEST_F(Screen, AnEngineThatCannotStartIsShownAndNothingHangs) {
  auto& g = openGame([](core::uiGame& g) {
    g.makeUci = [] { return engine::Uci::create(engine::EngineLibrary{}); };
    auto& canvas = *g.canvas;
    g.engineNotice = panel(canvas, "engineNotice").ref();
    g.engineNoticeStr = label(*g.engineNotice, "engineNoticeStr");
  });
  frames(65);
  EXPECT_TRUE(g.engineNotice->activeSelf());
  EXPECT_EQ(g.engineNoticeStr->text(), settings::Lang::getString("engineMissingStr"));
  EXPECT_EQ(dumpValue("engineState"), "noLibrary");
  // The buttons still answer: a new match can be asked for and confirmed.
  g.newGameButton();
  g.yesButton();
  EXPECT_FALSE(g.isAskingConfirm);
  EXPECT_TRUE(g.moves.empty());
}

TEST_F(Screen, TheEnginePlaysTheVariantOfTheMatchOnTheBoard) {
  // The menu says standard chess, the resumed or new match is Chess960: the match wins.
  features::chess960 = false;
  platform::random::seed(2);
  auto& g = openGame([](core::uiGame& g) { g.makeUci = [] { return testing_support::scriptedUci({}); }; });
  waitPlayable();
  auto options = [] {
    auto& s = testing_support::ScriptedAnswers::get();
    std::lock_guard lock(s.mutex);
    return s.options;
  };
  EXPECT_EQ(options().back(), "setoption name UCI_Chess960 value false");
  g.extraFeatures.chess960 = true;
  g.newGameButton();
  g.yesButton();
  waitPlayable();
  EXPECT_EQ(options().back(), "setoption name UCI_Chess960 value true");
  EXPECT_EQ(g.startpos, "bnrnkrqb/pppppppp/8/8/8/8/PPPPPPPP/BNRNKRQB w FCfc - 0 1");  // as --seed 2 draws it
}

TEST_F(Screen, ConfirmingAnEditedPositionRenumbersItsPiecesAndRestartsTheRules) {
  auto& g = openGame();
  waitPlayable();
  play("e2e4");
  // What the editor leaves: three pieces with editor ids 5, 9 and 2 on b1, a2 and a1.
  g.boardEditMode = {};
  g.boardIDsEditMode = {};
  for (auto& column : g.boardIDsEditMode) column.fill(-1);
  g.imagesIDsEditMode.assign(10, {});
  struct Placed {
    int col, riga, code, editorId;
  } placed[] = {{1, 0, core::reBianco, 5}, {0, 1, core::pedoneBianco, 9}, {0, 0, core::reNero, 2}};
  float w = g.gridPawns->rect().width() / 8;
  for (auto p : placed) {
    g.boardEditMode[p.col][p.riga] = p.code;
    g.boardIDsEditMode[p.col][p.riga] = p.editorId;
    auto& o = platform::instantiate(g.image, g.gridPawns.get());
    o.rect().setAnchors({0, 0}, {0, 0});
    o.rect().setPivot({0, 0});
    o.rect().setAnchoredPosition({p.col * w, p.riga * w});
    g.imagesIDsEditMode[static_cast<size_t>(p.editorId)] = o.getComponentRef<platform::Image>();
  }
  g.editMode = true;
  g.askConfirm(core::action::editClose);
  g.yesButton();
  EXPECT_FALSE(g.editMode);
  EXPECT_TRUE(g.isMatchAltered);
  EXPECT_EQ(g.imagesIDs.size(), 3u);
  EXPECT_EQ(g.boardIDs[0][0], 0);  // a1, then a2, then b1
  EXPECT_EQ(g.boardIDs[0][1], 1);
  EXPECT_EQ(g.boardIDs[1][0], 2);
  EXPECT_TRUE(g.moves.empty());
  EXPECT_EQ(g.startpos, "8/8/8/8/8/8/P7/kK6 b - - 0 1");
  EXPECT_TRUE(g.checksToCheck);
  frames(2);
  EXPECT_FALSE(g.checksToCheck);
  // The old match's images are gone; the pawn on a2 is drawn before (behind) the two kings.
  frames(1);
  EXPECT_EQ(g.gridPawns->childCount(), 3u);
  EXPECT_EQ(g.gridPawns->child(0), &g.imagesIDs[1]->gameObject());
}

}  // namespace

namespace {

// A move played by dropping a dragged piece glides on from where it was let go; a move by two
// touches still starts on its origin square with the full step count.
class Drops : public GameFixture {
 protected:
  // A point in screen pixels inside a board cell, `off` cells from its centre.
  platform::Vec2 pixelsIn(const std::string& square, platform::Vec2 off = {0, 0}) {
    runtime->ensureLayout();
    auto* cell = runtime->find(cellName(square));
    platform::Vec2 corners[4];
    cell->rect().canvasCorners(corners);
    const float w = std::abs(corners[2].x - corners[0].x);
    return (cell->rect().canvasCenter() + off * w) * platform::Canvas::scaleFactor(platform::screen::size());
  }
  // Press on `from`, drag in a few frames, release off-centre on `to`; returns where the piece
  // stood (in its parent's space) the frame before it was let go.
  platform::Vec2 dragTo(const std::string& from, const std::string& to) {
    using platform::InputEvent;
    const platform::Vec2 a = pixelsIn(from), b = pixelsIn(to, {0.3f, -0.25f});
    platform::input::queue({InputEvent::Kind::fingerDown, 0, a, std::string()});
    frames(1);
    for (int i = 1; i <= 3; ++i) {
      platform::input::queue({InputEvent::Kind::fingerMove, 0, a + (b - a) * (i / 3.0f), std::string()});
      frames(1);
    }
    const platform::Vec2 held = pieceOn(from)->rect().anchoredPosition();
    platform::input::queue({InputEvent::Kind::fingerUp, 0, b, std::string()});
    frames(1);
    return held;
  }
  platform::GameObject* pieceOn(const std::string& square) {
    const int id = game().boardIDs[square[0] - 'a'][square[1] - '1'];
    return id < 0 ? nullptr : &game().imagesIDs[static_cast<size_t>(id)]->gameObject();
  }
  platform::Vec2 cellAt(const std::string& square) {
    return platform::Vec2(square[0] - 'a', square[1] - '1') * (game().gridPawns->rect().width() / 8);
  }
};

TEST_F(Drops, ADroppedPieceGlidesOnFromTheDropAndATouchedOneFromItsSquare) {
  auto& g = openGame();
  waitPlayable();
  const float cell = g.gridPawns->rect().width() / 8;
  struct Case {
    const char* move;
    bool dragged;
    const char* captured;  // the square of the piece it takes, or of the castling rook's start
    const char* rookTo;
  };
  const Case cases[] = {
      {"e2e4", true, nullptr, nullptr},  {"d7d5", false, nullptr, nullptr}, {"e4d5", true, "d5", nullptr},
      {"g8f6", false, nullptr, nullptr}, {"g1f3", true, nullptr, nullptr},  {"f6d5", false, "d5", nullptr},
      {"f1c4", true, nullptr, nullptr},  {"d5b6", false, nullptr, nullptr}, {"e1g1", true, "h1", "f1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.move);
    const std::string move = c.move, from = move.substr(0, 2), to = move.substr(2, 2);
    platform::GameObject* mover = pieceOn(from);
    platform::GameObject* other = c.captured ? pieceOn(c.captured) : nullptr;
    ASSERT_NE(mover, nullptr);
    const size_t animations = g.animationSteps().size();
    platform::Vec2 start = cellAt(from);
    if (c.dragged) {
      start = dragTo(from, to);
      // The first step is one step from the drop towards the target, nowhere near the origin.
      const platform::Vec2 at = mover->rect().anchoredPosition();
      EXPECT_LT(glm::length(start - cellAt(to)), 0.5f * cell) << "dropped off the centre of the target";
      EXPECT_LE(glm::length(at - start), glm::length(cellAt(to) - start) + 0.01f);
      EXPECT_LT(glm::length(at - cellAt(to)), 0.5f * cell);
    } else {
      tapSquare(from);
      tapSquare(to);
      const int n = core::animationStepCount(glm::length(cellAt(to) - start) / cell);
      const platform::Vec2 first = start + (cellAt(to) - start) / static_cast<float>(n);
      EXPECT_NEAR(glm::length(mover->rect().anchoredPosition() - first), 0.0f, 0.01f);
    }
    ASSERT_EQ(g.animationSteps().size(), animations + 1);
    EXPECT_EQ(g.animationSteps().back(), core::animationStepCount(glm::length(cellAt(to) - start) / cell));
    if (c.dragged && c.captured && !c.rookTo) {
      EXPECT_FALSE(other->activeSelf()) << "taken as the mover arrives";
    }
    settle();
    if (c.captured && !c.rookTo) {
      EXPECT_FALSE(other->activeSelf());
    }
    ASSERT_EQ(g.moves.back().move.substr(0, 4), move);
    EXPECT_EQ(pieceOn(to), mover);
    EXPECT_EQ(mover->rect().anchoredPosition(), cellAt(to));
    if (c.rookTo) {
      EXPECT_EQ(pieceOn(c.rookTo), other);
      EXPECT_EQ(other->rect().anchoredPosition(), cellAt(c.rookTo));
    }
  }
}

class Keys : public GameFixture {
 protected:
  void press(std::initializer_list<const char*> keys) {
    using platform::InputEvent;
    for (const char* k : keys) platform::input::queue({InputEvent::Kind::keyDown, 0, {}, k});
    frames(1);
    for (const char* k : keys) platform::input::queue({InputEvent::Kind::keyUp, 0, {}, k});
    frames(1);
  }
};

TEST_F(Keys, CtrlCCopiesTheGameAsPgnAndCtrlShiftCThePositionAsFen) {
  auto& g = openGame();
  waitPlayable();
  play("e2e4");
  play("c7c5");
  press({"left ctrl", "c"});
  const std::string pgn = runtime->backend().clipboardText();
  EXPECT_EQ(pgn, g.pgnText());
  EXPECT_NE(pgn.find("1. e4 c5 *"), std::string::npos) << pgn;
  press({"right ctrl", "right shift", "c"});
  EXPECT_EQ(runtime->backend().clipboardText(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2")
      << "no white pawn can take on c6: no en passant square";
}

TEST_F(Keys, CtrlVMakesAPastedPgnOrFenTheMatchAndABadOneChangesNothing) {
  auto& g = openGame();
  waitPlayable();
  play("d2d4");
  auto& clipboard = runtime->backend();
  const auto before = g.gameData();
  for (const char* bad : {"1. e4 e5 2. Ke3 *", "4k3/8/8/8/8/8/8/4K2K w - - 0 1", "hello"}) {
    clipboard.setClipboardText(bad);
    press({"left ctrl", "v"});
    settle();
    EXPECT_EQ(g.moves, before.moves) << bad;
    EXPECT_EQ(g.startpos, before.startpos) << bad;
    EXPECT_EQ(g.board, before.board) << bad;
  }
  clipboard.setClipboardText("[Event \"?\"]\n\n1. e4 e5 2. Nf3 {a comment} Nc6 (2... d6) 3. Bb5 *\n");
  press({"left ctrl", "v"});
  waitPlayable();
  settle();
  EXPECT_EQ(dumpValue("moves"), "e2e4 e7e5 g1f3 b8c6 f1b5");
  EXPECT_EQ(dumpValue("fen"), "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
  EXPECT_FALSE(g.extraFeatures.isCpuPlaying);
  EXPECT_EQ(g.player, core::nero);
  EXPECT_EQ(g.deadPawnsCount, before.deadPawnsCount);
  g.undoButton();  // the replayed moves can be taken back
  settle();
  EXPECT_EQ(dumpValue("moves"), "e2e4 e7e5 g1f3 b8c6");
  clipboard.setClipboardText("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  press({"left ctrl", "v"});
  waitPlayable();
  settle();
  EXPECT_EQ(g.startpos, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  EXPECT_EQ(dumpValue("moves"), "none");
  play("e1c1");
  EXPECT_EQ(dumpValue("san"), "O-O-O");
}

TEST_F(Keys, ShortcutsReachTheButtonsHandlersWithTheirRefusals) {
  platform::scenes::registerBuilder("main", [](platform::Scene&) {});
  auto& g = openGame();
  waitPlayable();
  // Escape: lets go of a selected piece first, then asks to quit, then closes the question.
  tapSquare("e2");
  ASSERT_FALSE(g.primaSelezione);
  press({"escape"});
  EXPECT_TRUE(g.primaSelezione);
  EXPECT_FALSE(g.isAskingConfirm);
  press({"escape"});
  EXPECT_TRUE(g.isAskingConfirm);
  EXPECT_EQ(g.actionToConfirm, core::action::quit);
  // With the question open, the other shortcuts are refused as the buttons are.
  press({"left ctrl", "f"});
  EXPECT_TRUE(g.whiteView);
  press({"escape"});
  EXPECT_FALSE(g.isAskingConfirm);
  EXPECT_FALSE(g.conferma->activeSelf());
  // A right click lets go of a piece.
  tapSquare("g1");
  press({"mouse right"});
  EXPECT_TRUE(g.primaSelezione);

  play("e2e4");
  play("e7e5");
  press({"left ctrl", "z"});
  settle();
  EXPECT_EQ(g.moves.size(), 1u);
  press({"right ctrl", "y"});
  settle();
  EXPECT_EQ(g.moves.size(), 2u);
  press({"left ctrl", "z"});
  settle();
  press({"left ctrl", "left shift", "z"});
  settle();
  EXPECT_EQ(g.moves.size(), 2u) << "Ctrl+Shift+Z redoes";
  press({"z"});
  settle();
  EXPECT_EQ(g.moves.size(), 2u) << "Z alone is no shortcut";

  press({"f"});
  EXPECT_TRUE(g.whiteView) << "a plain letter is no shortcut";
  press({"left ctrl", "f"});
  EXPECT_FALSE(g.whiteView);
  press({"left ctrl", "f"});
  EXPECT_TRUE(g.whiteView);
  press({"left ctrl", "h"});
  EXPECT_TRUE(g.waitingHint || !g.shownHint.empty());
  ASSERT_TRUE(runUntil([&] { return !g.waitingHint; }));
  EXPECT_EQ(g.shownHint.size() >= 4, true);
}

}  // namespace

namespace {

// Browsing earlier positions: the keys and a tap on the list step through them, the board shows
// them on its own layer, and nothing of the match changes until play goes on.
TEST_F(Keys, BrowsingShowsEarlierPositionsAndLeavesTheMatchAlone) {
  std::vector<core::MoveListContent> shown;
  auto& g = openGame([&](core::uiGame& game) {
    game.showMoveList = [&](const core::MoveListContent& c) { shown.push_back(c); };
  });
  waitPlayable();
  playAll({"e2e4", "d7d5", "e4d5", "d8d5"});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().san, (std::vector<std::string>{"e4", "d5", "exd5", "Qxd5"}));
  EXPECT_EQ(shown.back().markedPly, 4u);
  const auto before = g.gameData();
  const std::string fen = dumpValue("fen");
  const auto white = g.whiteHourGlass, black = g.blackHourGlass;

  // Each row: the keys pressed, then the shown ply and whether it is an earlier one.
  struct Step {
    std::vector<const char*> keys;
    size_t ply;
    bool browsing;
  } steps[] = {{{"left"}, 3, true}, {{"left"}, 2, true}, {{"home"}, 0, true}, {{"left"}, 0, true},
               {{"right"}, 1, true}, {{"end"}, 4, false}, {{"right"}, 4, false}, {{"left"}, 3, true}};
  for (const auto& s : steps) {
    for (const char* k : s.keys) press({k});
    EXPECT_EQ(dumpValue("browsePly"), std::to_string(s.ply)) << s.keys[0];
    EXPECT_EQ(dumpValue("browsing"), s.browsing ? "1" : "0") << s.keys[0];
    EXPECT_EQ(shown.back().markedPly, s.ply) << s.keys[0];
    EXPECT_EQ(shown.back().browsing, s.browsing) << s.keys[0];
    EXPECT_EQ(g.gridPawns->activeSelf(), !s.browsing) << "the match's pieces hide while browsing";
  }
  // After 1. e4 d5 2. exd5: 31 pieces on the browsed layer, the black queen still home.
  ASSERT_TRUE(g.browseLayer);
  EXPECT_EQ(g.browseLayer->childCount(), 31);
  EXPECT_EQ(dumpValue("cell").substr(8 * 4 + 3, 1), "3") << "d5, where the move went, keeps the tint";

  // Turned to black's side, the browsed pieces turn as the match's would.
  g.changeViewButton(-1);
  frames(1);
  EXPECT_EQ(g.browseLayer->childCount(), 31);
  EXPECT_TRUE(g.browseLayer->child(0)->rect().flippedX());
  EXPECT_EQ(g.browseLayer->rect().offsetMin(), g.gridPawns->rect().offsetMin());
  g.changeViewButton(-1);

  // A touch on the board goes back to the match and moves nothing; the match never changed.
  tapSquare("g1");
  EXPECT_EQ(dumpValue("browsing"), "0");
  EXPECT_EQ(g.moves, before.moves);
  EXPECT_EQ(g.board, before.board);
  EXPECT_EQ(dumpValue("fen"), fen);
  EXPECT_EQ(g.whiteHourGlass.ticks, white.ticks);
  EXPECT_EQ(g.blackHourGlass.ticks, black.ticks);
  EXPECT_TRUE(g.primaSelezione) << "the touch that ends browsing selects nothing";

  // A pick from the list; a take-back acts on the live position.
  g.browseTo(4 - 1);
  EXPECT_EQ(dumpValue("browsePly"), "3");
  g.browseTo(4);
  EXPECT_EQ(dumpValue("browsing"), "0") << "the newest move is the live position";
  g.browseTo(2);
  g.undoButton();
  settle();
  EXPECT_EQ(dumpValue("browsing"), "0");
  EXPECT_EQ(dumpValue("ply"), "3");
  EXPECT_TRUE(g.gridPawns->activeSelf());
}

// The list writes the player's piece letters.
TEST_F(Keys, TheMoveListUsesThePlayersPieceLetters) {
  std::vector<core::MoveListContent> shown;
  auto& g = openGame([&](core::uiGame& game) {
    game.showMoveList = [&](const core::MoveListContent& c) { shown.push_back(c); };
  });
  waitPlayable();
  playAll({"g1f3", "g8f6"});
  const std::pair<const char*, const char*> languages[] = {{"italiano", "Cf3"}, {"deutsch", "Sf3"}, {"english", "Nf3"}};
  for (auto [language, first] : languages) {
    settings::Lang::setLanguage(language);
    settings::Lang::language() = language;
    frames(2);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().san.front(), first) << language;
  }
  (void)g;
}

}  // namespace
