// The logging step: which finished matches reach the history, the row each one adds, and the
// progress rule behind the advanced levels.
#include <gtest/gtest.h>

#include "data_folder_fixture.h"
#include "sample_game.h"
#include "settings/preference_keys.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"

namespace storage_tests {
namespace {

using platform::DateTime;
using platform::TimeSpan;

class MatchHistory : public DataFolderTest {
 protected:
  static int maxLevel() { return settings::prefkey::readInt(settings::prefkey::maxLevelAchieved); }
};

TEST_F(MatchHistory, FinishedMatchesAddRowsAndProgress) {
  struct Case {
    const char* what;
    int level;
    bool toMove;
    bool draw;
    uint8_t risultato;
    int maxLevelAfter;
  };
  // One history, logged in this order: the progress only grows.
  const Case cases[] = {
      {"won on time at level 4: the computer's flag fell on its move", 4, core::nero, false, 1, 4},
      {"lost at level 9: the person to move, no progress", 9, core::bianco, false, 0, 4},
      {"stalemate of the computer at level 12 counts", 12, core::nero, true, 2, 12},
      {"a draw with the person to move does not", 15, core::bianco, true, 2, 12},
      {"a win at a lower level keeps the higher one", 3, core::nero, false, 1, 12},
  };
  // Grows along with the file. Comparing the whole history after each match shows that the new row
  // was added last and that the earlier ones are untouched.
  storage::History expected;
  for (const auto& c : cases) {
    auto match = againstComputer(c.level, c.toMove, c.draw);
    storage::logFinishedMatch(match);
    // The playing time is the initial 600 seconds plus the 65 from the start to the last move, 665
    // in all.
    expected.push_back({match.inizio, TimeSpan::fromSeconds(665), static_cast<uint8_t>(c.level), c.risultato});
    EXPECT_EQ(storage::readHistory(), expected) << c.what;
    // The level rises when the computer is to move at the end, even in a draw, and the highest one
    // is kept: 4, still 4 after the loss at 9, then 12, which neither the draw at 15 nor the win
    // at 3 changes.
    EXPECT_EQ(maxLevel(), c.maxLevelAfter) << c.what;
  }
}

// All three start as a win at level 6, which would add a row and raise the progress to 6, so the
// one changed flag is what keeps them out.
TEST_F(MatchHistory, MatchesThatAreNotCountedWriteNothing) {
  auto edited = againstComputer(6, core::nero, false);
  edited.isMatchAltered = true;
  auto twoPeople = againstComputer(6, core::nero, false);
  twoPeople.extraFeatures.isCpuPlaying = false;
  auto twoDevices = againstComputer(6, core::nero, false);
  twoDevices.wirelessGame = true;
  for (const auto& match : {edited, twoPeople, twoDevices}) storage::logFinishedMatch(match);
  EXPECT_FALSE(storage::StorageHandler::existFile("historyData"));
  EXPECT_EQ(maxLevel(), 0);
}

TEST_F(MatchHistory, TheRowIsTheStartOfThePeriodAndThePlayingTimeUpToTheLastMove) {
  auto match = againstComputer(20, core::nero, false);
  // Odd tick counts: going through whole seconds anywhere would lose the 7, or the 13 + 29 = 42
  // expected below.
  match.inizio = DateTime::fromTicks(638'000'000'000'000'007);
  match.lastMoveTime = match.inizio + TimeSpan::fromTicks(13);
  match.initialDuration = TimeSpan::fromTicks(29);
  auto row = storage::recordOf(match);
  EXPECT_EQ(row.data, match.inizio);
  EXPECT_EQ(row.durata, TimeSpan::fromTicks(42));
  EXPECT_EQ(row.difficolta, 20);
}

TEST_F(MatchHistory, AFileThatIsNoHistoryIsReplacedByOneRow) {
  // The file is a sound saved match under the history's name, so it is the type of its content,
  // not damage, that makes it unusable as a history.
  storage::StorageHandler::saveData(sampleGame(), "historyData");
  storage::logFinishedMatch(againstComputer(2, core::nero, false));
  EXPECT_EQ(storage::readHistory().size(), 1u);
}

// A row keeps the name of its match's PGN file; rows written before there were files, and rows
// of matches whose file could not be written, keep the old form and read beside the new ones.
TEST_F(MatchHistory, RowsLinkTheirPgnFileAndOldRowsStillRead) {
  auto old = againstComputer(3, core::nero, false);
  storage::logFinishedMatch(old);
  auto linked = againstComputer(5, core::bianco, false);
  linked.pgnFile = "2026-12-31_200102.pgn";
  storage::logFinishedMatch(linked);
  const auto rows = storage::readHistory();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].pgn, "");
  EXPECT_EQ(rows[1].pgn, linked.pgnFile);
  EXPECT_EQ(rows[1].difficolta, 5);
  const auto oldForm = storage::codec::encode(storage::recordOf(old));
  EXPECT_EQ(oldForm.size(), 6u) << "a row without a file is written as before";
  EXPECT_EQ(oldForm[1], 1);

  // A stored name that could lead out of games/ is no row.
  for (const char* bad : {"../historyData", "a/b.pgn", "..", "", "/etc/passwd"}) {
    auto node = storage::codec::encode(storage::recordOf(linked));
    node[6] = bad;
    storage::OneRecord row;
    storage::codec::Failure failure;
    EXPECT_FALSE(storage::codec::decode(node, row, failure)) << bad;
  }
}

}  // namespace
}  // namespace storage_tests
