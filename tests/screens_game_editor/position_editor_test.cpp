// The position editor on the real game screen, headless, with the real engine library: drags
// from the palette by finger, the king rules under the finger and on the drop, replacement and
// removal, cancel and confirm, black's view, and what the engine and the rules make of an
// edited position.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/game_fixture.h"
#include "core/game_store.h"
#include "screens/game/editor/raycast_manager.h"
#include "platform/canvas.h"
#include "platform/log.h"
#include "screens/game/scena_scene.h"

namespace {

using core::cellColor;
using platform::InputEvent;
using platform::Vec2;

class PositionEditor : public testing_support::GameFixture {
 protected:
  core::uiGame& openScena() {
    platform::scenes::registerBuilder("scena", screens::game::buildScena);
    EXPECT_TRUE(runtime->loadSceneNow("scena"));
    waitPlayable();
    return game();
  }
  core::uiGame& openEditor() {
    tapObject("boardButton");
    tapObject("editButton");
    EXPECT_TRUE(game().editMode);
    return game();
  }

  Vec2 centreOf(const std::string& name) {
    auto* o = runtime->find(name);
    EXPECT_NE(o, nullptr) << name;
    runtime->ensureLayout();
    return o ? o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size()) : Vec2{};
  }
  void finger(InputEvent::Kind kind, int id, const std::string& at) { finger(kind, id, centreOf(at)); }
  void finger(InputEvent::Kind kind, int id, Vec2 at) { platform::input::queue({kind, id, at, {}}); }
  // A whole drag of finger 0 from an object to another, one frame per step.
  void drag(const std::string& from, const std::string& to) {
    finger(InputEvent::Kind::fingerDown, 0, from);
    frames(1);
    finger(InputEvent::Kind::fingerMove, 0, to);
    frames(1);
    finger(InputEvent::Kind::fingerUp, 0, to);
    frames(1);
  }
  // Two touches on a cell: the piece there is marked, then removed.
  void removeAt(const std::string& cell) {
    tapObject(cell);
    tapObject(cell);
  }
  void confirm() {
    tapObject("confirmEdit");
    ASSERT_TRUE(game().isAskingConfirm);
    tapObject("yesButton");
  }
  bool allCellsClear() {
    for (auto& column : game().cell)
      for (auto c : column)
        if (c != cellColor::bianco) return false;
    return true;
  }
  std::string editFen() { return dumpValue("editFen"); }
  static int code(const core::Board& b, const std::string& cell) { return b[cell[0] - '0'][cell[1] - '0']; }
};

// Start position, white to move: each row drags one palette piece over a cell (the highlight is
// read while the finger is there) and drops it.
TEST_F(PositionEditor, TheKingRulesShowUnderTheFingerAndDecideTheDrop) {
  auto& g = openScena();
  openEditor();
  struct Case {
    const char* what;
    int entry;
    const char* cell;
    bool refused;
  } cases[] = {
      {"white queen attacking the black king (the side not to move)", 4, "46", true},
      {"black queen attacking the white king (the side to move)", 5, "41", false},
      {"a pawn on the black king", 9, "47", true},
      {"a pawn on the white king", 0, "40", true},
      {"a white pawn on the eighth rank", 0, "07", false},
      {"a white pawn on the first rank", 0, "30", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = code(g.boardEditMode, c.cell);
    const std::string palette = "palette" + std::to_string(c.entry);
    finger(InputEvent::Kind::fingerDown, 0, palette);
    frames(1);
    ASSERT_EQ(dumpValue("drags"), "0:" + std::to_string(screens::game::editor::paletteCode(c.entry)));
    finger(InputEvent::Kind::fingerMove, 0, c.cell);
    frames(1);
    EXPECT_EQ(g.cell[c.cell[0] - '0'][c.cell[1] - '0'], c.refused ? cellColor::rosso : cellColor::verde);
    finger(InputEvent::Kind::fingerUp, 0, c.cell);
    frames(1);
    EXPECT_EQ(dumpValue("drags"), "none");
    EXPECT_EQ(code(g.boardEditMode, c.cell), c.refused ? before : screens::game::editor::paletteCode(c.entry));
    if (c.refused) {
      EXPECT_TRUE(allCellsClear());
    }
    EXPECT_EQ(runtime->find("newPawn"), nullptr) << "the dragged image is dropped or destroyed";
  }
  EXPECT_EQ(editFen(), "Pnbqkbnr/pppppppp/8/8/8/8/PPPPqPPP/RNBPKBNR");
  EXPECT_EQ(g.board, g.startingChessboard) << "the match is untouched";
}

TEST_F(PositionEditor, ADropReplacesAPieceInItsSlotAndAnEmptySquareTakesTheFirstFreeSlot) {
  auto& g = openScena();
  openEditor();
  const int id = g.boardIDsEditMode[4][6];  // the black pawn on e7
  auto old = g.imagesIDsEditMode[static_cast<size_t>(id)];
  ASSERT_TRUE(old);
  drag("palette1", "46");  // a white bishop
  EXPECT_FALSE(old) << "the replaced piece's image is destroyed";
  EXPECT_EQ(g.boardIDsEditMode[4][6], id);
  auto& placed = g.imagesIDsEditMode[static_cast<size_t>(id)];
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->sprite(), g.images3D[core::alfiereBianco]);
  EXPECT_EQ(placed->gameObject().parent(), g.gridPawns.get());
  EXPECT_EQ(placed->gameObject().siblingIndex(), static_cast<int>(g.gridPawns->childCount()) - 1) << "drawn on top";
  const float w = g.gridPawns->rect().width() / 8;
  EXPECT_EQ(placed->rect().anchoredPosition(), Vec2(4 * w, 6 * w));
  EXPECT_EQ(placed->rect().sizeDelta(), Vec2(w, 2 * w)) << "relief set: a cell wide, two tall";

  drag("palette7", "44");  // a black knight on the empty e5: the 32 pieces hold slots 0..31
  EXPECT_EQ(g.boardIDsEditMode[4][4], 32);
  removeAt("44");
  drag("palette7", "33");  // the freed slot is the first free one again
  EXPECT_EQ(g.boardIDsEditMode[3][3], 32);
}

TEST_F(PositionEditor, TheEditorsPiecesAndPaletteFollowAChangeOfImageSet) {
  auto& g = openScena();
  ASSERT_TRUE(g.threeDim);
  openEditor();
  ASSERT_TRUE(g.shadowsPawns[0]->enabled());
  drag("palette3", "44");
  tapObject("changeDimButton");
  ASSERT_FALSE(g.threeDim);
  const float w = g.gridPawns->rect().width() / 8;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r) {
      const int id = g.boardIDsEditMode[c][r];
      if (id < 0) continue;
      auto& img = g.imagesIDsEditMode[static_cast<size_t>(id)];
      EXPECT_EQ(img->sprite(), g.images2D[static_cast<size_t>(g.boardEditMode[c][r])]) << c << r;
      EXPECT_EQ(img->rect().sizeDelta(), Vec2(w, w)) << c << r;
    }
  EXPECT_FALSE(g.shadowsPawns[0]->enabled());
  EXPECT_EQ(g.pawnsRects[0]->rect().offsetMax(), Vec2(10, 40));
  confirm();
  tapObject("changeDimButton");  // back to the relief set: every piece finds its sprite
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r)
      if (g.board[c][r] > 0) {
        EXPECT_EQ(g.imagesIDs[static_cast<size_t>(g.boardIDs[c][r])]->sprite(), g.images3D[static_cast<size_t>(g.board[c][r])])
            << c << r;
      }
}

TEST_F(PositionEditor, TwoTouchesRemoveAPieceAndAKingOnlyTurnsGreen) {
  auto& g = openScena();
  openEditor();
  tapObject("16");  // b7
  EXPECT_EQ(g.cell[1][6], cellColor::rosso);
  tapObject("40");  // the white king: selected green, the mark on b7 goes
  EXPECT_EQ(g.cell[4][0], cellColor::verde);
  EXPECT_EQ(g.cell[1][6], cellColor::bianco);
  tapObject("40");
  EXPECT_EQ(code(g.boardEditMode, "40"), core::reBianco) << "a king is never removed";
  auto image = g.imagesIDsEditMode[static_cast<size_t>(g.boardIDsEditMode[1][6])];
  removeAt("16");
  EXPECT_EQ(code(g.boardEditMode, "16"), 0);
  EXPECT_EQ(g.boardIDsEditMode[1][6], -1);
  EXPECT_FALSE(image);
  tapObject("16");  // an empty cell changes nothing
  EXPECT_EQ(editFen(), "rnbqkbnr/p1pppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

TEST_F(PositionEditor, CancelRestoresTheMatchImagesExactlyWithCapturedPiecesStillHidden) {
  auto& g = openScena();
  playAll({"e2e4", "d7d5", "e4d5"});
  const auto board = g.board;
  const auto ids = g.boardIDs;
  std::vector<bool> shown;
  std::vector<Vec2> where;
  for (auto& img : g.imagesIDs) {
    shown.push_back(img->gameObject().activeSelf());
    where.push_back(img->rect().anchoredPosition());
  }
  ASSERT_EQ(std::count(shown.begin(), shown.end(), false), 1) << "the pawn taken on d5";
  const size_t children = g.gridPawns->childCount();

  openEditor();
  for (auto& img : g.imagesIDs) EXPECT_FALSE(img->gameObject().activeSelf()) << "the editor shows its copies";
  drag("palette4", "44");
  removeAt("01");
  finger(InputEvent::Kind::fingerDown, 1, "palette8");  // a drag still held when the editor closes
  frames(1);
  ASSERT_EQ(dumpValue("drags"), "1:4");
  tapObject("cancelEdit");

  EXPECT_FALSE(g.editMode);
  EXPECT_EQ(dumpValue("drags"), "none");
  EXPECT_EQ(runtime->find("newPawn"), nullptr);
  EXPECT_EQ(g.board, board);
  EXPECT_EQ(g.boardIDs, ids);
  for (size_t k = 0; k < g.imagesIDs.size(); ++k) {
    EXPECT_EQ(g.imagesIDs[k]->gameObject().activeSelf(), shown[k]) << "piece " << k;
    EXPECT_EQ(g.imagesIDs[k]->rect().anchoredPosition(), where[k]) << "piece " << k;
  }
  frames(1);
  EXPECT_EQ(g.gridPawns->childCount(), children) << "no editor image is left";
  EXPECT_TRUE(g.imagesIDsEditMode.empty());
  EXPECT_TRUE(g.imagesEnabled.empty());
  EXPECT_TRUE(runtime->find("bottomAction")->activeSelf());
  EXPECT_FALSE(runtime->find("editBottom")->activeSelf());
  EXPECT_TRUE(runtime->find("numbers")->activeSelf());
  finger(InputEvent::Kind::fingerUp, 1, "palette8");
  frames(1);
  play("d8d5");  // the match goes on where it was
  EXPECT_EQ(g.moves.size(), 4u);
}

TEST_F(PositionEditor, FingersStartDragsTogetherOnlyWhileNoneIsInProgress) {
  auto& g = openScena();
  openEditor();
  // Two fingers on two icons in one frame: two drags.
  finger(InputEvent::Kind::fingerDown, 1, "palette2");
  finger(InputEvent::Kind::fingerDown, 2, "palette6");
  frames(1);
  EXPECT_EQ(dumpValue("drags"), "1:5 2:8");
  EXPECT_EQ(g.canvas->child(g.canvas->childCount() - 1)->name(), "newPawn")
      << "the dragged pieces hang from the canvas, drawn over everything";
  finger(InputEvent::Kind::fingerMove, 1, "33");
  finger(InputEvent::Kind::fingerMove, 2, "44");
  frames(1);
  finger(InputEvent::Kind::fingerUp, 1, "33");
  finger(InputEvent::Kind::fingerUp, 2, "44");
  frames(1);
  EXPECT_EQ(editFen(), "rnbqkbnr/pppppppp/8/4r3/3N4/8/PPPPPPPP/RNBQKBNR");

  // A second finger during a drag starts nothing; a drop off the board discards the piece.
  finger(InputEvent::Kind::fingerDown, 0, "palette3");
  frames(1);
  finger(InputEvent::Kind::fingerDown, 1, "palette4");
  frames(1);
  EXPECT_EQ(dumpValue("drags"), "0:7");
  finger(InputEvent::Kind::fingerMove, 0, "34");
  frames(1);
  EXPECT_EQ(g.cell[3][4], cellColor::verde);
  finger(InputEvent::Kind::fingerUp, 0, Vec2{1, 1});  // the screen's corner, off the board
  frames(1);
  EXPECT_EQ(dumpValue("drags"), "none");
  EXPECT_TRUE(allCellsClear());
  EXPECT_EQ(editFen(), "rnbqkbnr/pppppppp/8/4r3/3N4/8/PPPPPPPP/RNBQKBNR");
  finger(InputEvent::Kind::fingerUp, 1, "palette4");
  frames(1);

  // A touch the system cancels ends its drag too, and the next touch may start one again.
  finger(InputEvent::Kind::fingerDown, 3, "palette0");
  frames(1);
  finger(InputEvent::Kind::fingerMove, 3, "22");
  frames(1);
  finger(InputEvent::Kind::fingerCancel, 3, "22");
  frames(1);
  EXPECT_EQ(dumpValue("drags"), "none");
  EXPECT_EQ(runtime->find("newPawn"), nullptr);
  EXPECT_TRUE(allCellsClear());
  drag("palette0", "22");
  EXPECT_EQ(editFen(), "rnbqkbnr/pppppppp/8/4r3/3N4/2P5/PPPPPPPP/RNBQKBNR");
}

// Seen from black's side, every piece the editor shows must stand upright on its own square as
// the match's pieces do.
TEST_F(PositionEditor, OnBlacksViewCopiesAndDropsStandOnTheirSquaresAsTheMatchPiecesDo) {
  auto& g = openScena();
  g.changeViewButton(0);
  ASSERT_FALSE(g.whiteView);
  openEditor();
  auto bounds = [](const platform::GameObject& o) {
    Vec2 c[4];
    o.rect().canvasCorners(c);
    return std::pair<Vec2, Vec2>{glm::min(c[0], c[2]), glm::max(c[0], c[2])};
  };
  for (size_t k = 0; k < g.imagesIDs.size(); ++k) {
    auto& match = g.imagesIDs[k]->rect();
    auto& copy = g.imagesIDsEditMode[k]->rect();
    EXPECT_EQ(copy.flippedX(), match.flippedX()) << "piece " << k;
    EXPECT_EQ(copy.flippedY(), match.flippedY()) << "piece " << k;
    auto a = bounds(g.imagesIDs[k]->gameObject()), b = bounds(g.imagesIDsEditMode[k]->gameObject());
    EXPECT_NEAR(glm::distance(a.first, b.first) + glm::distance(a.second, b.second), 0, 0.01) << "piece " << k;
  }
  // Drawn in the match images' order (the turn reversed it): nearer pieces over farther ones.
  for (size_t a = 0; a < g.imagesIDs.size(); ++a)
    for (size_t b = 0; b < g.imagesIDs.size(); ++b)
      if (g.imagesIDs[a]->gameObject().siblingIndex() < g.imagesIDs[b]->gameObject().siblingIndex()) {
        EXPECT_LT(g.imagesIDsEditMode[a]->gameObject().siblingIndex(), g.imagesIDsEditMode[b]->gameObject().siblingIndex())
            << "pieces " << a << " and " << b;
      }
  drag("palette7", "43");  // a black knight on e4
  auto& dropped = g.imagesIDsEditMode[static_cast<size_t>(g.boardIDsEditMode[4][3])];
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(dropped->rect().flippedX()) << "turned about its horizontal axis";
  EXPECT_FALSE(dropped->rect().flippedY());
  // Its foot stands in its cell, as a match piece's does in its own.
  auto cellBox = bounds(*runtime->find("43"));
  auto box = bounds(dropped->gameObject());
  auto kingCell = bounds(*runtime->find("40"));
  auto king = bounds(g.imagesIDsEditMode[static_cast<size_t>(g.boardIDsEditMode[4][0])]->gameObject());
  EXPECT_NEAR(box.first.x, cellBox.first.x, 0.01);
  EXPECT_NEAR(box.second.x, cellBox.second.x, 0.01);
  EXPECT_NEAR(box.first.y - cellBox.first.y, king.first.y - kingCell.first.y, 0.01);
}

TEST_F(PositionEditor, ConfirmingThreePiecesNumbersThemFileThenRank) {
  auto& g = openScena();
  openEditor();
  for (int riga : {0, 1, 6, 7})
    for (int col = 0; col < 8; ++col) {
      const std::string cell{static_cast<char>('0' + col), static_cast<char>('0' + riga)};
      if (cell != "00" && cell != "40" && cell != "47") removeAt(cell);
    }
  ASSERT_EQ(editFen(), "4k3/8/8/8/8/8/8/R3K3");
  auto rook = g.imagesIDsEditMode[static_cast<size_t>(g.boardIDsEditMode[0][0])];
  confirm();
  EXPECT_FALSE(g.editMode);
  EXPECT_TRUE(g.isMatchAltered);
  ASSERT_EQ(g.imagesIDs.size(), 3u);
  EXPECT_EQ(g.boardIDs[0][0], 0);  // a1, e1, e8
  EXPECT_EQ(g.boardIDs[4][0], 1);
  EXPECT_EQ(g.boardIDs[4][7], 2);
  EXPECT_EQ(g.imagesIDs[0].get(), rook.get()) << "the editor's images become the match's";
  EXPECT_EQ(g.imagesIDs[2]->gameObject().name(), "2");
  EXPECT_TRUE(g.moves.empty());
  EXPECT_EQ(g.startpos, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
  frames(1);
  EXPECT_EQ(g.gridPawns->childCount(), 3u);
  EXPECT_EQ(g.gridPawns->child(0), &g.imagesIDs[2]->gameObject()) << "the farthest piece is drawn first";
  play("a1a8");
  EXPECT_EQ(g.moves.size(), 1u);
}

TEST_F(PositionEditor, AConfirmedMateEndsTheMatchAtOnce) {
  auto& g = openScena();
  openEditor();
  removeAt("51");           // f2
  removeAt("61");           // g2
  drag("palette5", "73");   // a black queen on h4: check on the side to move is allowed
  confirm();
  ASSERT_TRUE(runUntil([&] { return g.matchFinished; }));
  EXPECT_EQ(g.matchEndType, "scacco matto");
  EXPECT_EQ(g.eventStrKey, "neroVintoStr");
}

TEST_F(PositionEditor, PawnsOnTheFirstAndLastRanksPlayOn) {
  auto& g = openScena();
  openEditor();
  drag("palette0", "07");  // a white pawn on a8
  drag("palette9", "70");  // a black pawn on h1
  confirm();
  settle();
  EXPECT_FALSE(g.matchFinished);
  play("e2e4");
  play("e7e5");
  EXPECT_EQ(dumpValue("moves"), "e2e4 e7e5");
}

// The engine plays white. Its first search starts with the match; the editor opens before its
// answer is taken, and the position confirmed has no white pawn or knight, so that answer cannot
// be played any more. The position also leaves black, not to move, in check: the library
// searches such a position itself.
TEST_F(PositionEditor, TheEngineAnswersTheEditedPositionNotTheOldOne) {
  features::isCpuPlaying = true;
  features::userColor = false;
  features::cpuColor = true;
  auto& g = openScena();
  ASSERT_TRUE(runUntil([&] { return g.uci->searchStarted.load(); }));
  g.editButton();
  for (const char* cell : {"01", "11", "21", "31", "41", "51", "61", "71", "10", "60"}) removeAt(cell);
  drag("palette1", "23");  // a white bishop on c4
  removeAt("56");          // f7: the bishop now checks the black king
  ASSERT_EQ(editFen(), "rnbqkbnr/ppppp1pp/8/8/2B5/8/8/R1BQKB1R");
  // The old position's answer is in, and waits while the editor is open.
  ASSERT_TRUE(runUntil([&] { return g.uci->bestMoveFound.load(); }));
  const std::string stale = g.uci->bestMoveStr();
  confirm();
  ASSERT_TRUE(runUntil([&] { return !g.moves.empty() && !g.changingScreen; }));
  EXPECT_NE(g.moves.front().move, stale);
  const auto legal = g.uci->legalMoves(g.startpos, {});
  EXPECT_NE(std::find(legal.begin(), legal.end(), g.moves.front().move), legal.end()) << g.moves.front().move;
}

// Two fingers: one drags, the other confirms. The drag still held ends with the editor.
TEST_F(PositionEditor, ConfirmingEndsADragStillHeld) {
  auto& g = openScena();
  openEditor();
  finger(InputEvent::Kind::fingerDown, 1, "palette3");
  frames(1);
  finger(InputEvent::Kind::fingerMove, 1, "44");
  frames(1);
  ASSERT_EQ(dumpValue("drags"), "1:7");
  confirm();
  EXPECT_EQ(dumpValue("drags"), "none");
  EXPECT_EQ(runtime->find("newPawn"), nullptr);
  finger(InputEvent::Kind::fingerUp, 1, "44");
  frames(1);
  EXPECT_EQ(g.board[4][4], 0);
  EXPECT_EQ(g.imagesIDs.size(), 32u);
}

// The match is saved while the editor is open (the quit button stays reachable): it resumes as
// it was, with the editor closed, and plays on.
TEST_F(PositionEditor, AMatchSavedWhileEditingResumesWithTheEditorClosed) {
  struct MemoryStore : core::GameStore {
    std::optional<core::AllGameData> saved;
    void saveGameData(const core::AllGameData& record, const std::string&) override { saved = record; }
    std::optional<core::AllGameData> loadGameData(const std::string&) override { return saved; }
  };
  auto store = std::make_shared<MemoryStore>();
  core::setGameStore(store);
  auto& g = openScena();
  openEditor();
  drag("palette4", "44");
  g.saveGameData();
  ASSERT_TRUE(store->saved && store->saved->editMode);
  features::load = true;
  auto& resumed = openScena();
  EXPECT_FALSE(resumed.editMode);
  EXPECT_TRUE(runtime->find("bottomAction")->activeSelf());
  EXPECT_FALSE(runtime->find("editBottom")->activeSelf());
  EXPECT_EQ(resumed.board[4][4], 0);
  play("e2e4");
  EXPECT_EQ(dumpValue("moves"), "e2e4");
  core::setGameStore(nullptr);
}

}  // namespace
