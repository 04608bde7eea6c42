// Numbers that come from a saved match, the history or the peer, at the limits of their types:
// play goes on with sane counts and clocks, and nothing overflows (the sanitizer build stops at
// the first signed overflow, so there each row fails on its own).
#include <gtest/gtest.h>

#include <limits>

#include "core/game_fixture.h"
#include "core/game_store.h"
#include "settings/lang.h"
#include "screens/history/history.h"
#include "storage/match_history.h"

namespace storage_tests {
namespace {

using core::AllGameData;
using platform::DateTime;
using platform::TimeSpan;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

struct KeepingStore : core::GameStore {
  std::optional<AllGameData> saved;
  void saveGameData(const AllGameData& record, const std::string&) override { saved = record; }
  std::optional<AllGameData> loadGameData(const std::string&) override { return saved; }
};

class NumbersAtLimits : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    settings::Lang::resetForTests([] { return 10; });
    now = DateTime::fromCivil({2026, 12, 31, 18, 0, 0});
    platform::clock::setSource([this] { return now; });
    core::setGameStore(store);
  }
  void TearDown() override {
    core::setGameStore(nullptr);
    GameFixture::TearDown();
    platform::clock::setSource({});
  }

  // Two people resume kings on e1 and e8 with a rook each on the a-file, white to move.
  core::uiGame& resume(const std::function<void(AllGameData&)>& change) {
    AllGameData r;
    r.board[4][0] = core::reBianco;
    r.board[4][7] = core::reNero;
    r.board[0][0] = core::torreBianco;
    r.board[0][7] = core::torreNero;
    r.player = core::bianco;
    r.threeDim = false;
    r.level = 1;
    r.inizio = r.startOfTurn = now;
    r.whiteHourGlass = r.blackHourGlass = TimeSpan::fromSeconds(300);
    change(r);
    store->saved = r;
    features::load = true;
    auto& g = openGame();
    waitPlayable();
    settle();
    frames(30);  // the clock task's first ticks
    return g;
  }
  static void timed(AllGameData& r) {
    r.extraFeatures.timedGame = true;
    r.extraFeatures.timing = 0;
  }
  // The rook takes the rook after `seconds` on the clock.
  void captureAfter(int seconds) {
    now += TimeSpan::fromSeconds(seconds);
    play("a1a8");
    frames(70);  // a tick or so of the clock on the new turn
  }
  static bool shownUnsigned(const platform::Ref<platform::Label>& label) {
    return label && !label->text().empty() && label->text().find('-') == std::string::npos;
  }

  std::shared_ptr<KeepingStore> store = std::make_shared<KeepingStore>();
  DateTime now;
};

TEST_F(NumbersAtLimits, AResumedMatchPlaysOnFromCountsAndClocksAtTheirLimits) {
  struct Row {
    const char* what;
    std::function<void(AllGameData&)> saved;
    std::function<void(core::uiGame&)> check;
  } rows[] = {
      {"move counters at INT_MAX", [](AllGameData& r) { r.playerMoves = {kIntMax, kIntMax}; },
       [](core::uiGame& g) {
         EXPECT_GT(g.playerMoves[1], 0);
         EXPECT_TRUE(shownUnsigned(g.counterWhite)) << g.counterWhite->text();
       }},
      {"captured counters at INT_MAX",
       [](AllGameData& r) {
         for (auto& side : r.deadPawnsCount) side.fill(kIntMax);
       },
       [](core::uiGame& g) { EXPECT_GT(g.deadPawnsCount[1][core::torre - 1], 0); }},
      {"total time at INT64_MAX", [](AllGameData& r) { r.initialDuration = TimeSpan::fromTicks(kMax); },
       [this](core::uiGame& g) {
         EXPECT_TRUE(shownUnsigned(g.globalTime)) << g.globalTime->text();
         g.saveGameData();
         ASSERT_TRUE(store->saved);
         EXPECT_EQ(store->saved->initialDuration.ticks, kMax);
       }},
      {"clocks at INT64_MAX",
       [](AllGameData& r) {
         timed(r);
         r.whiteHourGlass = r.blackHourGlass = TimeSpan::fromTicks(kMax);
       },
       [](core::uiGame& g) {
         EXPECT_EQ(g.whiteHourGlass.ticks, kMax);
         EXPECT_FALSE(g.matchFinished);
         EXPECT_TRUE(shownUnsigned(g.timerWhite)) << g.timerWhite->text();
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto& g = resume(row.saved);
    captureAfter(5);
    ASSERT_EQ(g.moves.size(), 1u);
    row.check(g);
    if (HasFatalFailure()) return;
  }
}

// The host's clock notice sets both clocks and the start of the turn as they arrive: counts at
// the int64 limits tick and switch turns without overflowing.
TEST_F(NumbersAtLimits, AClockNoticeAtTheInt64LimitsTicksAndSwitchesTurns) {
  auto& g = resume(timed);
  g.whiteHourGlass = TimeSpan::fromTicks(kMax);
  g.blackHourGlass = TimeSpan::fromTicks(kMin);
  g.startOfTurn = DateTime::fromTicks(kMin);
  frames(70);
  EXPECT_TRUE(shownUnsigned(g.timerWhite)) << g.timerWhite->text();
  EXPECT_TRUE(shownUnsigned(g.timeWhite)) << g.timeWhite->text();
  ASSERT_FALSE(g.matchFinished);
  now += TimeSpan::fromSeconds(5);
  tapSquare("a1");
  tapSquare("a8");
  frames(100);  // the move, the turn switch and a tick on black's turn
  ASSERT_EQ(g.moves.size(), 1u);
  EXPECT_GT(g.whiteHourGlass.ticks, 0);
  EXPECT_TRUE(shownUnsigned(g.timerWhite)) << g.timerWhite->text();
  EXPECT_EQ(g.timerBlack->text(), "0:00");
  EXPECT_TRUE(g.matchFinished);  // black's clock at the lowest count has run out
  EXPECT_EQ(g.matchEndType, "tempo esaurito");
}

TEST(HistoryAtLimits, DatesAndDurationsAtTheInt64LimitsAreWrittenAndShown) {
  settings::Lang::resetForTests([] { return 10; });
  using storage::history;
  EXPECT_EQ(history::format::data(DateTime::fromTicks(kMin)), "01/01/0001 00:00");
  EXPECT_EQ(history::format::data(DateTime::fromTicks(kMax)), "31/12/9999 23:59");
  EXPECT_EQ(history::format::durata(TimeSpan::fromTicks(kMax)), "2h 48m 05s");

  core::FinishedMatch match;
  match.inizio = DateTime::fromTicks(kMin);
  match.lastMoveTime = DateTime::fromCivil({2026, 12, 31, 18, 0, 0});
  match.initialDuration = TimeSpan::fromTicks(kMax);
  EXPECT_EQ(storage::recordOf(match).durata.ticks, kMax);
  match.inizio = DateTime::fromTicks(kMax);
  match.initialDuration = TimeSpan::fromTicks(kMin);
  EXPECT_EQ(storage::recordOf(match).durata.ticks, kMin);
}

}  // namespace
}  // namespace storage_tests
