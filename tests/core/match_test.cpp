// Whole turns through the real screen: taps on cells, the real engine library, simulated frames.
#include <gtest/gtest.h>

#include "core/game_store.h"
#include "game_fixture.h"
#include "scripted_engine.h"

namespace {

using core::Board;
using testing_support::GameFixture;

// A store that keeps one saved match in memory and counts what the screen asks of it.
struct MemoryStore : core::GameStore {
  // Holds the last record only: a new save replaces it, and loading returns it for any key.
  std::optional<core::AllGameData> saved;
  std::string savedKey;
  int logged = 0;
  void saveGameData(const core::AllGameData& record, const std::string& key) override {
    saved = record;
    savedKey = key;
  }
  std::optional<core::AllGameData> loadGameData(const std::string&) override { return saved; }
  void logMatch(const core::FinishedMatch&) override { ++logged; }
};

class Match : public GameFixture {
 protected:
  void TearDown() override {
    // The store is global, so it is taken out before the next test opens a screen.
    core::setGameStore(nullptr);
    GameFixture::TearDown();
  }
  std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();

  // Opens the screen on a position of our own, through the resume path.
  core::uiGame& openPosition(const Board& board, bool whiteToMove, core::ExtraFeatures extra = {},
                             std::function<void(core::uiGame&)> configure = {}, int fiftyCounter = 0) {
    core::AllGameData record;
    record.fiftyCounter = fiftyCounter;
    record.board = board;
    // The side to move is a bool in which true is white, so callers may pass core::bianco or
    // core::nero.
    record.player = whiteToMove;
    record.threeDim = false;
    record.whiteView = true;
    record.extraFeatures = extra;
    record.level = settings::features::level;
    store->saved = record;
    core::setGameStore(store);
    // Without this flag the screen would start a new match and not ask the store for the record.
    settings::features::load = true;
    return openGame(configure);
  }
  // Kings on e1 and e8 and nothing else. The board is indexed by column, then row, and the empty
  // braces set every other square to 0, the empty code. Alone this is a draw, so tests add
  // material.
  static Board kings() {
    Board b{};
    b[4][0] = core::reBianco;
    b[4][7] = core::reNero;
    return b;
  }
  std::string fen() { return dumpValue("fen"); }
};

TEST_F(Match, NewStandardMatchBuildsTheBoardAndPlaysByTouch) {
  auto& g = openGame();
  waitPlayable();
  EXPECT_EQ(g.startpos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(g.gridCells->childCount(), 64u);
  EXPECT_EQ(g.gridPawns->childCount(), 32u);
  EXPECT_NE(runtime->find("41"), nullptr);
  // The ID belongs to the piece, not to the square: it is read on e2 and must turn up again in the
  // move's record and on the image that reaches e4.
  int pawnId = g.boardIDs[4][1];
  // An enemy piece with nothing selected does nothing; the own pawn selects and lights its moves.
  tapSquare("e7");
  EXPECT_TRUE(g.primaSelezione);
  tapSquare("e2");
  EXPECT_FALSE(g.primaSelezione);
  // The pawn's two possible squares, e3 and e4.
  EXPECT_EQ(g.cell[4][2], core::cellColor::verde);
  EXPECT_EQ(g.cell[4][3], core::cellColor::verde);
  // Touching it again drops the selection.
  tapSquare("e2");
  EXPECT_TRUE(g.primaSelezione);
  EXPECT_EQ(g.cell[4][2], core::cellColor::bianco);
  play("e2e4");
  EXPECT_EQ(g.moves.back().move, "e2e4");
  EXPECT_EQ(g.moves.back().ID1, pawnId);
  // -1 stands for no second piece in the move.
  EXPECT_EQ(g.moves.back().ID2, -1);
  EXPECT_EQ(g.moves.back().cattura, 0);
  EXPECT_EQ(g.fiftyCounter, 0);
  EXPECT_EQ(g.player, core::nero);
  EXPECT_EQ(g.playerMoves[1], 1);
  EXPECT_EQ(g.counterWhite->text(), "1");
  EXPECT_EQ(g.animationSteps().back(), 6);
  float w = g.gridPawns->rect().width() / 8;
  // Images are placed by their corner: column 4 and row 3 of the grid, each w wide.
  EXPECT_EQ(g.imagesIDs[static_cast<size_t>(pawnId)]->rect().anchoredPosition(), platform::Vec2(4 * w, 3 * w));
  // The dump writes the cells row by row, eight characters each, so row 3 and column 4 give index
  // 28, which is e4.
  EXPECT_EQ(dumpValue("cell").substr(3 * 8 + 4, 1), "1");  // last move's destination
}

TEST_F(Match, FoolsMateEndsWithItsTexts) {
  auto& g = openGame();
  waitPlayable();
  playAll({"f2f3", "e7e5", "g2g4", "d8h4"});
  frames(2);
  EXPECT_TRUE(g.matchFinished);
  EXPECT_FALSE(g.matchDraw);
  EXPECT_EQ(g.matchEndType, "scacco matto");
  EXPECT_EQ(g.eventStrKey, "neroVintoStr");
  EXPECT_EQ(g.causeStrKey, "neroScaccoStr");
  EXPECT_TRUE(g.endCanvas->activeSelf());
  EXPECT_TRUE(g.eyeEnd->activeSelf());
  EXPECT_FALSE(g.bottomAction->activeSelf());
  // The square of the mated king, e1.
  EXPECT_EQ(g.cell[4][0], core::cellColor::rosso);
  // The end panel's undo reopens the match without a redo.
  g.endUndoButton();
  settle();
  EXPECT_FALSE(g.matchFinished);
  EXPECT_EQ(g.moves.size(), 3u);
  EXPECT_TRUE(g.redoMoves.empty());
  EXPECT_EQ(g.player, core::nero);
}

TEST_F(Match, AMatchIsLoggedWhenItEndsAndOnlyOnceIfTakenBackAndEndedAgain) {
  // The load flag stays off, so this is a new match and the store only counts.
  core::setGameStore(store);
  auto& g = openGame();
  waitPlayable();
  playAll({"f2f3", "e7e5", "g2g4", "d8h4"});
  frames(2);
  ASSERT_TRUE(g.matchFinished);
  EXPECT_EQ(store->logged, 1) << "before any dialog";
  g.endUndoButton();
  settle();
  play("d8h4");
  frames(2);
  ASSERT_TRUE(g.matchFinished);
  // Losing the focus is one more moment at which the match could be logged; the count must still
  // be 1 after it.
  g.onFocus(false);
  EXPECT_EQ(store->logged, 1);
}

TEST_F(Match, CastlingBothWingsAndTheirTakeBack) {
  auto& g = openGame();
  waitPlayable();
  playAll({"e2e4", "d7d5", "g1f3", "c8g4", "f1e2", "b8c6", "e1g1", "d8d7", "d2d3", "e8c8"});
  // Both kings have castled, so no rights are left. The pawn move d2d3 set the half-move count to
  // 0 and the castling made it 1.
  EXPECT_EQ(fen(), "2kr1bnr/pppqpppp/2n5/3p4/4P1b1/3P1N2/PPP1BPPP/RNBQ1RK1 w - - 1 6");
  EXPECT_EQ(g.animationSteps().back(), 6);
  const auto& castle = g.moves.back();
  EXPECT_EQ(castle.cattura, 0);
  // With castling the second ID is the rook, and the capture code stays 0; the same field names
  // the taken piece in a capture. Code that reads ID2 must look at the kind of move first.
  EXPECT_EQ(castle.ID2, g.boardIDs[3][7]);  // the rook now on d8
  // Index 6 is e1g1, the seventh half-move. The value is copied now because the take-backs below
  // remove that record.
  int fifty = g.moves[6].previousFiftyCount;
  g.undoButton();
  settle();
  // Black's rights come back with the king and rook, while white's stay lost, since white's
  // castling is still played.
  EXPECT_EQ(fen(), "r3kbnr/pppqpppp/2n5/3p4/4P1b1/3P1N2/PPP1BPPP/RNBQ1RK1 b kq - 0 5");
  g.undoButton();
  settle();
  g.undoButton();
  settle();
  g.undoButton();
  settle();
  // Four take-backs leave six half-moves. Four of them came after the last pawn move, which gives
  // the count of 4.
  EXPECT_EQ(fen(), "r2qkbnr/ppp1pppp/2n5/3p4/4P1b1/5N2/PPPPBPPP/RNBQK2R w KQkq - 4 4");
  EXPECT_EQ(g.fiftyCounter, fifty);
  // Every piece image stands on the square the model says.
  float w = g.gridPawns->rect().width() / 8;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga)
      if (g.boardIDs[col][riga] >= 0) {
        EXPECT_EQ(g.imagesIDs[static_cast<size_t>(g.boardIDs[col][riga])]->rect().anchoredPosition(),
                  platform::Vec2(col * w, riga * w));
      }
  // The last move taken back is the first to return, so this is white's castling, not black's.
  g.redoButton();
  settle();
  EXPECT_EQ(g.moves.back().move, "e1g1");
}

TEST_F(Match, EnPassantAndItsTakeBack) {
  auto& g = openGame();
  waitPlayable();
  playAll({"e2e4", "a7a6", "e4e5", "d7d5", "e5d6"});
  EXPECT_TRUE(g.moves.back().enPassant);
  // The taken pawn has fields of its own here: it does not stand on the square where the mover
  // lands.
  EXPECT_EQ(g.moves.back().cattEnPass, core::pedoneNero);
  EXPECT_GE(g.moves.back().ID3, 0);
  EXPECT_EQ(g.deadPawnsCount[1][0], 1);
  EXPECT_EQ(g.deadPawnsBlack[0]->text(), "1");
  // The mover lands on d6, but the square that must become empty is d5.
  EXPECT_EQ(g.board[3][4], 0);
  // Copied before the take-back, which drops the record that holds it.
  int taken = g.moves.back().ID3;
  // The image is only switched off, not destroyed, so the take-back can show the same one again.
  EXPECT_FALSE(g.imagesIDs[static_cast<size_t>(taken)]->gameObject().activeSelf());
  g.undoButton();
  settle();
  EXPECT_EQ(g.board[3][4], core::pedoneNero);
  EXPECT_EQ(g.boardIDs[3][4], taken);
  EXPECT_TRUE(g.imagesIDs[static_cast<size_t>(taken)]->gameObject().activeSelf());
  EXPECT_EQ(g.deadPawnsCount[1][0], 0);
}

TEST_F(Match, CaptureIsHiddenAsTheMoverArrivesAndBackOnTakeBack) {
  auto& g = openGame();
  waitPlayable();
  playAll({"e2e4", "d7d5"});
  // Read before the capture, while the square still holds the victim's ID.
  int victim = g.boardIDs[3][4];
  // Two single taps in place of play(), which would wait for the end and miss the moment when the
  // mover is still on its way.
  tapSquare("e4");
  tapSquare("d5");
  auto& img = g.imagesIDs[static_cast<size_t>(victim)]->gameObject();
  EXPECT_TRUE(img.activeSelf());  // first step: the mover is still far
  settle();
  EXPECT_FALSE(img.activeSelf());
  EXPECT_EQ(g.deadPawnsCount[1][0], 1);
  EXPECT_EQ(g.moves.back().cattura, core::pedoneNero);
  g.undoButton();
  settle();
  EXPECT_TRUE(img.activeSelf());
  EXPECT_EQ(g.deadPawnsCount[1][0], 0);
}

TEST_F(Match, StalemateIsADrawWithoutCheck) {
  auto& g = openGame();
  waitPlayable();
  playAll({"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7", "e8f7",
           "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"});
  frames(2);
  EXPECT_TRUE(g.matchFinished);
  EXPECT_TRUE(g.matchDraw);
  EXPECT_EQ(g.matchEndType, "stallo");
  EXPECT_EQ(g.causeStrKey, "neroStalloStr");
  // The queen on e6 faces the king on g6 along the rank, but the pawn on f6 stands between them:
  // no check, and no legal move for black.
  EXPECT_EQ(dumpValue("cellCheck"), "none");
}

TEST_F(Match, RepetitionOnTheFourthOccurrence) {
  auto& g = openGame();
  waitPlayable();
  // Four half-moves that bring back the same position with the same side to move. The start counts
  // as the first occurrence, so two rounds make three and the third round makes the fourth.
  std::vector<std::string> cycle{"g1f3", "g8f6", "f3g1", "f6g8"};
  playAll(cycle);
  playAll(cycle);
  frames(2);
  EXPECT_FALSE(g.matchFinished);
  playAll(cycle);
  frames(2);
  EXPECT_TRUE(g.matchFinished);
  EXPECT_EQ(g.matchEndType, "ripetizione");
  EXPECT_EQ(g.causeStrKey, "repetitionStr");
}

// The rooks step out and back: the start's placement again, but without the king-side rights,
// so the start is not among its occurrences.
TEST_F(Match, RepetitionNeedsTheSameCastlingRights) {
  auto& g = openGame();
  waitPlayable();
  // The rook moves cost both sides the king-side right, so the position after these eight
  // half-moves is a new one and counts as its first occurrence. Two rounds bring it to three.
  playAll({"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8"});
  std::vector<std::string> cycle{"g1f3", "g8f6", "f3g1", "f6g8"};
  playAll(cycle);
  playAll(cycle);
  frames(2);
  EXPECT_FALSE(g.matchFinished) << "placement alone would make this the fourth occurrence";
  // The position with both knights out also came up once during the rook moves, so it already
  // occurs for the fourth time halfway through this round.
  playAll(cycle);
  frames(2);
  EXPECT_TRUE(g.matchFinished);
  EXPECT_EQ(g.matchEndType, "ripetizione");
}

// The last move's squares keep a tint of their own; a take-back shows the move before; selecting a
// piece keeps both the last move and a check in sight.
TEST_F(Match, TheLastMoveAndACheckStayTinted) {
  auto& g = openGame();
  waitPlayable();
  using core::cellColor;
  playAll({"e2e4", "f7f6", "d2d4"});
  EXPECT_EQ(g.cell[3][1], cellColor::giallo);  // d2
  // With the movement option on (every option is, without the panel) the landing square is green.
  EXPECT_EQ(g.cell[3][3], cellColor::verde);
  EXPECT_EQ(g.cell[4][1], cellColor::bianco) << "the move before is no longer tinted";
  play("e7e5");
  // The pawn moves e2e4 and f7f6 have opened the lines from d1 to h5 and from h5 to e8.
  play("d1h5");  // check
  settle();
  EXPECT_EQ(g.cell[4][7], cellColor::rosso);
  tapSquare("g7");  // the pawn that can block: its target, and still the check and the last move
  EXPECT_EQ(g.cell[4][7], cellColor::rosso);
  EXPECT_EQ(g.cell[3][0], cellColor::giallo);  // d1
  EXPECT_EQ(g.cell[7][4], cellColor::giallo);  // h5
  EXPECT_EQ(g.cell[6][5], cellColor::verde);   // g6
  tapSquare("g7");  // let go: the resting tints
  EXPECT_EQ(g.cell[6][5], cellColor::bianco);
  EXPECT_EQ(g.cell[7][4], cellColor::giallo);
  EXPECT_EQ(g.cell[4][7], cellColor::rosso);
  g.undoButton();
  settle();
  EXPECT_EQ(g.cell[4][6], cellColor::giallo) << "e7, of the move before";
  EXPECT_EQ(g.cell[4][4], cellColor::giallo);
  EXPECT_EQ(g.cell[3][0], cellColor::bianco);
  EXPECT_EQ(g.cell[4][7], cellColor::bianco) << "no check any more";
}

TEST_F(Match, InsufficientMaterial) {
  struct Row {
    int extraCode;
    bool draw;
  } rows[] = {{0, true}, {core::cavalloBianco, true}, {core::alfiereNero, true}, {core::torreBianco, false},
              {core::pedoneBianco, false}};
  // One screen serves all rows: the board is overwritten in place and the check is called
  // directly, with no move played.
  auto& g = openGame();
  waitPlayable();
  for (auto r : rows) {
    g.board = kings();
    // Code 0 leaves the two kings alone; any other code adds one piece on c4.
    if (r.extraCode) g.board[2][3] = r.extraCode;
    // Cleared for each row, since a draw found in the row before would otherwise still be
    // standing.
    g.matchFinished = false;
    g.matchEndType.clear();
    g.manageInsufficientMaterial();
    EXPECT_EQ(g.matchFinished, r.draw) << r.extraCode;
    if (r.draw) {
      EXPECT_EQ(g.causeStrKey, "noMaterialStr");
    }
  }
}

TEST_F(Match, FiftyMoveRuleOnTheFirstPlayableFrame) {
  Board b = kings();
  // A rook is enough to win, so the match cannot end for lack of material and hide the rule under
  // test.
  b[0][0] = core::torreBianco;
  // The counter is in half-moves: 100 are fifty moves by each side. The match is loaded with the
  // count already full, so it must end without a further move.
  auto& g = openPosition(b, core::bianco, {}, {}, 100);
  waitPlayable();
  frames(2);
  EXPECT_TRUE(g.matchFinished);
  EXPECT_EQ(g.matchEndType, "cinquanta mosse");
  EXPECT_EQ(g.causeStrKey, "fiftyRuleStr");
}

TEST_F(Match, PromotionByTouchToEachPieceAndItsUndoRedo) {
  for (char letter : std::string("qrbn")) {
    Board b = kings();
    b[0][6] = core::pedoneBianco;  // a7
    // The king leaves e8 for h8, clear of the pawn's way.
    b[4][7] = 0;
    b[7][7] = core::reNero;        // black king h8
    b[2][4] = core::pedoneNero;    // c5, so that a minor piece does not end the match
    auto& g = openPosition(b, core::bianco);
    waitPlayable();
    tapSquare("a7");
    tapSquare("a8");
    ASSERT_TRUE(runUntil([&] { return g.promoteChoice && !g.changingScreen; }));
    // The move is recorded without its letter while the choice is open; the letter is added
    // afterwards.
    EXPECT_EQ(g.moves.back().move, "a7a8");
    EXPECT_TRUE(g.promozione2D->activeSelf());
    tapObject("promozione2D");  // the panel covers the board: no touch reaches it
    EXPECT_TRUE(g.buttonsNotActive());
    g.promoteButton(std::string(1, letter));
    settle();
    EXPECT_EQ(g.moves.back().move, std::string("a7a8") + letter);
    EXPECT_TRUE(g.moves.back().promozione);
    // find() gives 0 only for 'b', the first letter of the string, so this branch is the bishop;
    // rook and knight are named below, and the queen is what remains.
    int expected = std::string("brnq").find(letter) == 0 ? core::alfiereBianco
                   : letter == 'r'                     ? core::torreBianco
                   : letter == 'n'                     ? core::cavalloBianco
                                                       : core::reginaBianco;
    EXPECT_EQ(g.board[0][7], expected);
    int id = g.moves.back().ID1;
    // The pawn keeps its ID when it is promoted and only its image changes, which is why the
    // take-back can look for the pawn under the same ID.
    EXPECT_EQ(g.imagesIDs[static_cast<size_t>(id)]->sprite(), g.images2D[static_cast<size_t>(expected)]);
    g.undoButton();
    settle();
    EXPECT_EQ(g.board[0][6], core::pedoneBianco);
    EXPECT_EQ(g.imagesIDs[static_cast<size_t>(id)]->sprite(), g.images2D[core::pedoneBianco]);
    g.redoButton();
    settle();
    EXPECT_EQ(g.board[0][7], expected);
    // The redo takes the letter from the recorded move, so the player is not asked again.
    EXPECT_FALSE(g.promoteChoice);
  }
}

TEST_F(Match, EngineMoveWithoutLetterPromotesToAQueen) {
  Board b = kings();
  b[0][1] = core::pedoneNero;  // a2
  core::ExtraFeatures extra;
  // The computer has black and black is to move, so the engine is asked as soon as the match is
  // playable.
  extra.isCpuPlaying = true;
  extra.cpuColor = core::nero;
  extra.userColor = core::bianco;
  auto& g = openPosition(b, core::nero, extra, [](core::uiGame& g) { g.makeUci = [] { return testing_support::scriptedUci({"a2a1"}); }; });
  waitPlayable();
  settle();
  // Waits for the move itself as well: the screen can also be settled before the engine has
  // answered.
  ASSERT_TRUE(runUntil([&] { return !g.moves.empty() && settled(); }));
  // The scripted answer is "a2a1"; the missing letter is filled in as a queen and written into the
  // record.
  EXPECT_EQ(g.moves.back().move, "a2a1q");
  EXPECT_EQ(g.board[0][0], core::reginaNero);
  EXPECT_TRUE(platform::log::contains("Mossa redo o dell'engine senza promozione: evento impossibile"));
}

TEST_F(Match, BadPromotionLetterChangesNothing) {
  auto& g = openGame();
  waitPlayable();
  // Called directly on the pawn of a2, with a letter that names no piece: the board must stay as
  // it is and the log must say why.
  g.promuovi(g.boardIDs[0][1], 0, 1, 'x');
  EXPECT_EQ(g.board[0][1], core::pedoneBianco);
  EXPECT_TRUE(platform::log::contains("Promozione pedone con codice pedina non valido"));
}

}  // namespace
