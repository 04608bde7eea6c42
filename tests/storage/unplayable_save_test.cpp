// Saved matches that cannot be played on, resumed through the real files: a board without one
// king a side reads as damaged (a new match starts), and a side to move with no legal move is
// mated or stalemated on the first playable frame instead of waiting for a move forever.
#include <gtest/gtest.h>

#include "core/game_fixture.h"
#include "core/game_store.h"
#include "data_folder_fixture.h"
#include "settings/lang.h"
#include "storage/file_game_store.h"
#include "storage/storage_handler.h"

namespace storage_tests {
namespace {

using core::Board;

// The start a fresh match gets. It is compared as a whole string, so side to move, castling rights
// and both counters must match too.
constexpr const char* kStandardStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class UnplayableSave : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    settings::Lang::resetForTests([] { return 10; });
    core::setGameStore(std::make_shared<storage::FileGameStore>());
  }
  void TearDown() override {
    // The file store goes before the base fixture is torn down. `data` is a member, so it is built
    // before SetUp and destroyed only after TearDown.
    core::setGameStore(nullptr);
    GameFixture::TearDown();
  }
  // Saves `board` with `whiteToMove` as the two people's match and opens the screen on it.
  core::uiGame& resume(const Board& board, bool whiteToMove) {
    core::AllGameData r;
    // Both boards get the same position, so the saved match begins at the position under test,
    // with no moves behind it.
    r.board = r.startingChessboard = board;
    r.player = whiteToMove;
    r.threeDim = false;
    r.level = 1;
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function
    // and this one returns a reference.
    EXPECT_TRUE(storage::StorageHandler::saveData(r, features::gameDataKey2));
    features::load = true;
    auto& g = openGame();
    waitPlayable();
    frames(3);
    return g;
  }
  // Indexes file first, then rank: "e1" sets b[4][0] and "a8" sets b[0][7]. Squares must lie in
  // a1..h8, as nothing checks them; a square named twice keeps the last code.
  static Board with(std::initializer_list<std::pair<const char*, int>> pieces) {
    Board b{};
    for (auto [square, code] : pieces) b[square[0] - 'a'][square[1] - '1'] = code;
    return b;
  }

  DataFolder data;
};

TEST_F(UnplayableSave, ABoardWithoutOneKingASideIsReadAsDamaged) {
  using namespace core;
  struct Row {
    const char* what;
    Board board;
  } rows[] = {
      {"no kings", with({{"a1", torreBianco}, {"h8", torreNero}})},
      {"no white king", with({{"e8", reNero}, {"a1", torreBianco}})},
      {"no black king", with({{"e1", reBianco}, {"a8", torreNero}})},
      {"two white kings", with({{"e1", reBianco}, {"d1", reBianco}, {"e8", reNero}})},
      {"two kings a side", with({{"e1", reBianco}, {"d1", reBianco}, {"e8", reNero}, {"d8", reNero}})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Every row logs the same message, so an entry left by the row before would let this one pass.
    platform::log::clearRecent();
    auto& g = resume(row.board, bianco);
    EXPECT_EQ(g.startpos, kStandardStart);
    EXPECT_FALSE(g.matchFinished);
    EXPECT_TRUE(platform::log::contains("not one king of each colour"));
  }
}

TEST_F(UnplayableSave, ASideWithNoLegalMoveEndsTheMatchAtOnce) {
  using namespace core;
  struct Row {
    const char* what;
    Board board;
    bool whiteToMove;
    const char* endType;
    // In these rows a mate's key names the winner, while the stalemate's key names the side that
    // cannot move.
    const char* cause;
    bool draw;
  } rows[] = {
      {"white mated on its back rank",
       with({{"h1", reBianco}, {"g2", pedoneBianco}, {"h2", pedoneBianco}, {"a1", torreNero}, {"e8", reNero}}), bianco,
       "scacco matto", "neroScaccoStr", false},
      {"black mated by two rooks", with({{"a8", reNero}, {"b2", torreBianco}, {"a1", torreBianco}, {"f3", reBianco}}),
       nero, "scacco matto", "biancoScaccoStr", false},
      {"black stalemated in the corner", with({{"a8", reNero}, {"c7", reginaBianco}, {"e1", reBianco}}), nero, "stallo",
       "neroStalloStr", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto& g = resume(row.board, row.whiteToMove);
    EXPECT_TRUE(g.matchFinished);
    EXPECT_EQ(g.matchEndType, row.endType);
    EXPECT_EQ(g.causeStrKey, row.cause);
    EXPECT_EQ(g.matchDraw, row.draw);
    EXPECT_TRUE(g.endCanvas->activeSelf());
  }
}

TEST_F(UnplayableSave, APlayablePositionResumesAsSaved) {
  using namespace core;
  auto& g = resume(with({{"e1", reBianco}, {"e8", reNero}, {"a1", torreBianco}}), bianco);
  EXPECT_FALSE(g.matchFinished);
  // Cuts at the first space, so just the piece placement is compared.
  EXPECT_EQ(g.startpos.substr(0, g.startpos.find(' ')), "4k3/8/8/8/8/8/8/R3K3");
  // The a-file is open, so the rook's move is legal; the turn passing to black shows that the
  // resumed match accepts moves.
  play("a1a7");
  EXPECT_EQ(g.player, nero);
}

}  // namespace
}  // namespace storage_tests
