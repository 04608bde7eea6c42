// The game screen with the real storage: the quit dialog saves the match, a later screen resumes
// it (twice from one file gives the same state), playing on and quitting again adds the time
// played since the resume, and the end of a match is logged once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/game_store.h"
#include "core/ui_game.h"
#include "data_folder_fixture.h"
#include "platform/canvas.h"
#include "platform/screen.h"
#include "sample_game.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "settings/preference_keys.h"
#include "storage/file_game_store.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"
#include "support/headless_fixture.h"
#include "support/tap.h"

namespace storage_tests {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using settings::features;

class SavedGame : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    settings::Lang::resetForTests([] { return 10; });
    features::resetToInitialValues();
    features::isCpuPlaying = false;  // two people: every move comes from a tap
    features::whiteFirst = true;
    features::userColor = true;
    features::level = 5;
    features::minTime = features::maxTime = 0;
    now = DateTime::fromCivil({2026, 12, 23, 18, 0, 0});
    platform::clock::setSource([this] { return now; });
    core::setGameStore(std::make_shared<storage::FileGameStore>());
    scenes::registerAll();
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    platform::clock::setSource({});
  }

  core::uiGame& game() { return *static_cast<core::uiGame*>(runtime->scene()->controller()); }

  void openGame() {
    ASSERT_TRUE(runtime->loadSceneNow("scena"));
    ASSERT_TRUE(runUntil([this] {
      auto& g = game();
      return !g.mustDevicesBeSynch && g.alreadyReady && !g.changingScreen && !g.checksToCheck;
    }));
    frames(30);  // the clock task takes the start of the period a tenth of a second after it starts
  }
  void tap(const std::string& name) { testing_support::tap(*runtime, name); }
  // A move by two taps on its cells ("e2e4" taps 41 then 43), after `seconds` of thinking.
  void play(const std::string& move, int seconds) {
    now += TimeSpan::fromSeconds(seconds);
    auto cell = [](char file, char rank) { return std::string{static_cast<char>('0' + file - 'a'), static_cast<char>(rank - 1)}; };
    tap(cell(move[0], move[1]));
    tap(cell(move[2], move[3]));
    ASSERT_TRUE(runUntil([this, move] {
      auto& g = game();
      return !g.moves.empty() && g.moves.back().move == move && !g.changingScreen && !g.checksToCheck;
    })) << move;
  }
  void quitThroughTheDialog() {
    tap("quitButton");
    frames(1);
    tap("yesButton");
    frames(2);
    EXPECT_EQ(platform::scenes::currentName(), "main");
  }
  std::optional<core::AllGameData> savedMatch() { return storage::loadDataAs<core::AllGameData>(features::gameDataKey2); }

  DataFolder data;
  DateTime now;
};

TEST_F(SavedGame, QuitSavesResumeRestoresAndPlayingOnAddsItsTime) {
  openGame();
  play("e2e4", 30);
  play("e7e5", 20);
  now += TimeSpan::fromSeconds(100);  // after the last move: not playing time
  quitThroughTheDialog();
  auto first = savedMatch();
  ASSERT_TRUE(first) << "the dialog saves under the two-person key";
  EXPECT_FALSE(storage::StorageHandler::existFile(features::gameDataKey1));
  EXPECT_EQ(first->initialDuration, TimeSpan::fromSeconds(50));
  EXPECT_EQ(first->moves.size(), 2u);
  EXPECT_EQ(first->level, 5);

  features::load = true;
  features::level = 9;
  openGame();
  EXPECT_FALSE(features::load);
  EXPECT_EQ(features::level, 5) << "the level comes back with the match";
  EXPECT_EQ(game().board, first->board);
  EXPECT_EQ(game().player, first->player);
  EXPECT_TRUE(game().moves.empty()) << "a resumed match starts a new move list";
  EXPECT_EQ(game().initialDuration, TimeSpan::fromSeconds(50));

  play("g1f3", 7);
  quitThroughTheDialog();
  auto second = savedMatch();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->initialDuration, TimeSpan::fromSeconds(57)) << "50 s before, 7 s since the resume";
  EXPECT_NE(second->board, first->board);
}

TEST_F(SavedGame, ResumingTwiceFromOneFileGivesTheSameState) {
  openGame();
  play("d2d4", 3);
  play("g8f6", 4);
  quitThroughTheDialog();
  auto saved = savedMatch();
  ASSERT_TRUE(saved);

  std::vector<core::AllGameData> resumed;
  for (int i = 0; i < 2; ++i) {
    features::load = true;
    openGame();
    resumed.push_back(game().gameData());
    ASSERT_TRUE(runtime->loadSceneNow("main"));  // leaves without the dialog: nothing saved
  }
  expectSameGame(resumed[0], resumed[1]);
  EXPECT_EQ(resumed[0].board, saved->board);
  EXPECT_EQ(resumed[0].extraFeatures, saved->extraFeatures);
  expectSameGame(*savedMatch(), *saved);
}

TEST_F(SavedGame, ADamagedSaveStartsANewMatch) {
  data.writeBytes(features::gameDataKey2, {0x82, 0x01});
  features::load = true;
  openGame();
  EXPECT_FALSE(features::load);
  EXPECT_EQ(game().startpos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_TRUE(platform::log::contains("allGameData2.bin read as missing"));
}

TEST_F(SavedGame, AFinishedMatchIsLoggedOnceHoweverItsEndIsConfirmed) {
  features::isCpuPlaying = true;
  features::cpuColor = false;
  openGame();
  auto& g = game();
  // A match the computer lost on its move at level 5.
  g.matchFinished = true;
  g.matchToLog = true;
  g.player = core::nero;
  g.lastMoveTime = g.inizio + TimeSpan::fromSeconds(42);
  g.logMatch();
  g.logMatch();
  g.onFocus(false);
  auto history = storage::readHistory();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].risultato, 1);
  EXPECT_EQ(history[0].difficolta, 5);
  EXPECT_EQ(history[0].durata, TimeSpan::fromSeconds(42));
  EXPECT_EQ(settings::prefkey::readInt(settings::prefkey::maxLevelAchieved), 5);

  // Losing focus with a finished match that was not logged yet logs it.
  g.matchToLog = true;
  g.matchDraw = true;
  g.onFocus(false);
  EXPECT_EQ(storage::readHistory().size(), 2u);
  EXPECT_EQ(storage::readHistory()[1].risultato, 2);
}

TEST_F(SavedGame, TheMatchThatUnlocksTheAdvancedLevelsIsLoggedAtOnce) {
  features::isCpuPlaying = true;
  features::cpuColor = false;
  features::level = 10;
  openGame();
  auto& g = game();
  g.player = core::nero;  // the computer to move: it lost
  g.matchFinishes(true);
  EXPECT_TRUE(g.advancedUnlocked);
  EXPECT_EQ(storage::readHistory().size(), 1u) << "before any dialog";
  EXPECT_EQ(settings::prefkey::readInt(settings::prefkey::maxLevelAchieved), 10);
  g.onFocus(false);
  EXPECT_EQ(storage::readHistory().size(), 1u);

  // The next win at level 10 unlocks nothing: the progress is already there.
  ASSERT_TRUE(runtime->loadSceneNow("main"));
  openGame();
  game().player = core::nero;
  game().matchFinishes(true);
  EXPECT_FALSE(game().advancedUnlocked);
  EXPECT_EQ(storage::readHistory().size(), 1u) << "logged when its end dialog is confirmed";
}

}  // namespace
}  // namespace storage_tests
