// The game screen with the real storage: the quit dialog saves the match, a later screen resumes
// it (twice from one file gives the same state), playing on and quitting again adds the time
// played since the resume, and the end of a match is logged once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <fstream>
#include <filesystem>
#include <thread>

#include "core/game_store.h"
#include "core/pgn.h"
#include "core/ui_game.h"
#include "data_folder_fixture.h"
#include "platform/canvas.h"
#include "platform/log.h"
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
#include "support/obstacles.h"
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
  EXPECT_EQ(game().moves, first->moves) << "the moves come back with the match";
  EXPECT_EQ(game().initialDuration, TimeSpan::fromSeconds(50));

  play("g1f3", 7);
  quitThroughTheDialog();
  auto second = savedMatch();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->initialDuration, TimeSpan::fromSeconds(57)) << "50 s before, 7 s since the resume";
  EXPECT_NE(second->board, first->board);
}

// The white king castles long and walks to a1: the position's true castling rights are only
// black's, which no "KQkq" start can say.
const char* const kKingWalk[] = {"d2d4", "a7a6", "c1f4", "a6a5", "b1c3", "b7b6", "d1d2",
                                 "b6b5", "e1c1", "h7h6", "c1b1", "h6h5", "b1a1", "g7g6"};

std::vector<std::string> sortedLegalMoves(const core::uiGame& g) {
  auto legal = g.rules().legalMoves();
  std::sort(legal.begin(), legal.end());
  return legal;
}

TEST_F(SavedGame, AResumedMatchHasItsLegalMovesItsWholeHistoryAndItsRedoList) {
  openGame();
  for (const char* move : kKingWalk) play(move, 1);
  const auto legal = sortedLegalMoves(game());
  const std::string fen = game().rules().fen();
  EXPECT_EQ(legal.size(), 34u);
  EXPECT_EQ(fen, "rnbqkbnr/2pppp2/6p1/pp5p/3P1B2/2N5/PPPQPPPP/K2R1BNR w kq - 0 8");
  tap("undoButton");  // one move back into the redo list
  ASSERT_TRUE(runUntil([this] { return game().moves.size() == 13 && !game().redoing && !game().changingScreen; }));
  quitThroughTheDialog();

  features::load = true;
  openGame();
  auto& g = game();
  EXPECT_EQ(g.moves.size(), 13u);
  ASSERT_EQ(g.redoMoves.size(), 1u);
  EXPECT_EQ(g.redoMoves[0].move, "g7g6");
  EXPECT_EQ(g.startpos, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  tap("redoButton");
  ASSERT_TRUE(runUntil([&] { return g.moves.size() == 14 && !g.redoing && !g.changingScreen && !g.checksToCheck; }));
  EXPECT_EQ(sortedLegalMoves(g), legal);
  EXPECT_EQ(g.rules().fen(), fen);
  // Every take-back reaches further, down to the first move; the pieces come back to the start.
  for (size_t left = 13;; --left) {
    tap("undoButton");
    ASSERT_TRUE(runUntil([&] { return g.moves.size() == left && !g.redoing && !g.changingScreen; })) << left;
    if (left == 0) break;
  }
  EXPECT_EQ(g.rules().fen(), g.startpos);
  EXPECT_EQ(g.board, g.startingChessboard);
  const float w = g.gridPawns->rect().width() / 8;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      ASSERT_EQ(g.boardIDs[col][riga] >= 0, g.board[col][riga] != 0) << col << riga;
      if (g.board[col][riga] == 0) continue;
      auto& piece = g.imagesIDs[static_cast<size_t>(g.boardIDs[col][riga])]->gameObject();
      EXPECT_TRUE(piece.activeSelf()) << col << riga;
      EXPECT_NEAR(piece.rect().anchoredPosition().x, col * w, 0.01) << col << riga;
      EXPECT_NEAR(piece.rect().anchoredPosition().y, riga * w, 0.01) << col << riga;
    }
}

TEST_F(SavedGame, AFileWithTheOldCastlingFieldResumesFromItsOwnBoard) {
  openGame();
  for (const char* move : kKingWalk) play(move, 1);
  const auto legal = sortedLegalMoves(game());
  // As the game used to save a match it had resumed: its board as the start, no moves.
  auto old = game().gameData();
  old.startpos = "rnbqkbnr/2pppp2/6p1/pp5p/3P1B2/2N5/PPPQPPPP/K2R1BNR w KQkq - 0 1";
  old.startingChessboard = old.board;
  old.moves.clear();
  core::gameStore().saveGameData(old, features::gameDataKey2);
  ASSERT_TRUE(runtime->loadSceneNow("main"));

  features::load = true;
  openGame();
  EXPECT_EQ(game().board, old.board);
  EXPECT_EQ(sortedLegalMoves(game()), legal) << "never the standard start in its place";
  const std::string fen = game().rules().fen();
  EXPECT_EQ(fen.substr(0, fen.find(" - ")), "rnbqkbnr/2pppp2/6p1/pp5p/3P1B2/2N5/PPPQPPPP/K2R1BNR w kq")
      << "only black may still castle";
}

TEST_F(SavedGame, SavePgnWritesTheMatchIntoGamesUnderADatedNameAndSaysSo) {
  openGame();
  for (const char* move : {"e2e4", "e7e5", "f2f4", "d8h4"}) play(move, 1);
  EXPECT_EQ(dumpValue("san"), "e4 e5 f4 Qh4+");
  EXPECT_EQ(dumpValue("lastMove"), "d8h4");
  EXPECT_EQ(dumpValue("ply"), "4");
  tap("boardButton");
  tap("savePgn");
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(data.path / "games")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "2026-12-23_180004.pgn") << "the date and time of saving";
  std::ifstream in(files[0], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), game().pgnText());
  auto reading = core::readPgn(text.str());
  ASSERT_FALSE(reading.error);
  EXPECT_EQ(reading.games[0].moves, (std::vector<std::string>{"e2e4", "e7e5", "f2f4", "d8h4"}));
  EXPECT_EQ(reading.games[0].tag("Date"), "2026.12.23");
  EXPECT_TRUE(game().engineNotice->activeSelf());
  EXPECT_NE(game().engineNoticeStr->text().find("2026-12-23_180004.pgn"), std::string::npos);
  EXPECT_FALSE(game().boardButtons->activeSelf());
  // A second save in the same second gets a name of its own.
  game().savePgnButton();
  EXPECT_TRUE(std::filesystem::exists(data.path / "games" / "2026-12-23_180004-2.pgn"));
  frames(static_cast<int>(core::kPassingNoticeSeconds * 60) + 30);
  EXPECT_FALSE(game().engineNotice->activeSelf()) << "the notice passes";
}

// The games folder and its files are the game's own: a link in the folder's place is left alone
// and the save refused; a link named as the file takes that name and the file goes beside it.
TEST_F(SavedGame, SavePgnNeverWritesThroughALink) {
  namespace fs = std::filesystem;
  const fs::path elsewhere = data.path / "elsewhere";
  fs::create_directories(elsewhere / "folder");
  openGame();
  fs::create_directory_symlink(elsewhere / "folder", data.path / "games");
  EXPECT_TRUE(game().savePgn().empty());
  EXPECT_TRUE(fs::is_empty(elsewhere / "folder"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data.path / "games")));
  EXPECT_EQ(game().engineNoticeStr->text(), settings::Lang::getString("pgnNotSavedStr"));

  fs::remove(data.path / "games");
  fs::create_directory(data.path / "games");
  fs::create_symlink(elsewhere / "victim.pgn", data.path / "games" / "2026-12-23_180000.pgn");
  EXPECT_EQ(game().savePgn(), data.path / "games" / "2026-12-23_180000-2.pgn");
  EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / "victim.pgn")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data.path / "games" / "2026-12-23_180000.pgn")));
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

  // Losing focus with a finished match that was not logged yet (the next one) logs it.
  g.startNewGame();
  g.matchFinished = true;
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
  EXPECT_EQ(storage::readHistory().size(), 2u) << "logged the moment it ends as well";
}

// A save or a history row that cannot be written is told on the screen, in the player's language;
// the quit whose save failed stays once, so the notice is read, and quitting again leaves. The
// notice goes after a few seconds.
TEST_F(SavedGame, AFileThatCannotBeWrittenIsToldAndTheQuitStaysOnce) {
  namespace fs = std::filesystem;
  // Two levels down, so that a key climbing out of the folder stays in the test's.
  const fs::path folder = data.path / "a" / "b", elsewhere = data.path / "elsewhere";
  platform::folders::setData(folder);
  auto obstacle = [&](const char* name) {
    return [name, folder, elsewhere](const std::string& file) {
      const auto& kinds = testing_support::obstacles();
      auto it = std::ranges::find_if(kinds, [&](const auto& o) { return std::string(o.name) == name; });
      ASSERT_TRUE(it->make(folder / (file + ".bin"), elsewhere));
    };
  };
  struct Case {
    const char* what;
    int language;  // 10 English, 21 Italian, 15 German
    bool againstComputer;
    std::function<void(const std::string& file)> block;
  };
  const Case cases[] = {
      {"a link to a file elsewhere", 10, false, obstacle("link to a file elsewhere")},
      {"a FIFO", 21, false, obstacle("FIFO")},
      {"a folder, and a FIFO for the history", 15, true, obstacle("folder")},
      {"a key that leaves the folder", 10, false, [](const std::string&) { features::gameDataKey2 = "../../x"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings::Lang::resetForTests([&c] { return c.language; });
    for (const auto& f : {folder, elsewhere}) {
      fs::remove_all(f);
      fs::create_directories(f);
    }
    features::isCpuPlaying = c.againstComputer;
    features::gameDataKey2 = "allGameData2";
    c.block(c.againstComputer ? features::gameDataKey1 : features::gameDataKey2);
    if (c.againstComputer) obstacle("FIFO")(storage::kHistoryFile);
    const auto before = testing_support::describe(folder, elsewhere);
    openGame();
    tap("quitButton");
    tap("yesButton");
    frames(2);
    EXPECT_EQ(platform::scenes::currentName(), "scena");
    EXPECT_EQ(runtime->find("engineNoticeStr")->getComponent<platform::Label>()->text(),
              settings::Lang::getString("saveNotWrittenStr"));
    EXPECT_TRUE(runtime->find("engineNotice")->activeInHierarchy());
    platform::DumpLines dump;
    game().dump(dump);
    EXPECT_NE(std::ranges::find(dump, std::pair<std::string, std::string>{"fileNotice", "saveNotWrittenStr"}), dump.end());
    // A finished match against the computer whose row cannot be written says so too.
    if (c.againstComputer) {
      game().matchToLog = true;
      game().player = core::nero;
      game().logMatch();
      EXPECT_EQ(runtime->find("engineNoticeStr")->getComponent<platform::Label>()->text(),
                settings::Lang::getString("historyNotWrittenStr"));
    }
    if (&c == &cases[0]) {
      frames(9 * 60);  // the notice leaves the board clear after a few seconds
      EXPECT_FALSE(runtime->find("engineNotice")->activeInHierarchy());
    }
    tap("quitButton");
    tap("yesButton");
    frames(2);
    EXPECT_EQ(platform::scenes::currentName(), "main") << "the second quit leaves";
    EXPECT_EQ(testing_support::describe(folder, elsewhere), before) << "left as it was";
    EXPECT_FALSE(fs::exists(data.path / "x.bin"));
  }
  features::gameDataKey2 = "allGameData2";
}

}  // namespace
}  // namespace storage_tests

namespace storage_tests {
namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string textOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The store that logs what it is given, then logs it as the game's store does.
struct LoggingStore : storage::FileGameStore {
  std::vector<core::FinishedMatch> logged;
  void logMatch(const core::FinishedMatch& match) override {
    logged.push_back(match);
    FileGameStore::logMatch(match);
  }
};

// A finished match goes into games/ as PGN by itself, its file handed to the history step; the
// same match finished again after a take-back writes the same file again.
TEST_F(SavedGame, AFinishedMatchIsKeptAsPgnAndItsFileGoesToTheHistory) {
  auto store = std::make_shared<LoggingStore>();
  core::setGameStore(store);
  openGame();
  for (const char* move : {"f2f3", "e7e5", "g2g4", "d8h4"}) play(move, 1);
  ASSERT_TRUE(game().matchFinished);
  auto files = filesIn(data.path / "games");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(textOf(files[0]), game().pgnText());
  EXPECT_NE(textOf(files[0]).find("2. g4 Qh4# 0-1"), std::string::npos) << textOf(files[0]);
  game().endUndo->getComponent<platform::Button>()->click();
  frames(5);
  ASSERT_TRUE(runUntil([this] { 
    return !game().matchFinished && !game().redoing && !game().changingScreen && game().undoRedo.empty();
  }));
  ASSERT_EQ(game().moves.size(), 3u) << game().isAskingConfirm;
  play("d8h4", 1);
  ASSERT_TRUE(game().matchFinished);
  EXPECT_EQ(filesIn(data.path / "games"), files) << "written again, not a second file";
  game().logMatch();
  ASSERT_EQ(store->logged.size(), 1u);
  EXPECT_EQ(store->logged[0].pgnFile, files[0].filename().string());
}

// A history row opens its match on the game screen; a row without a file, or whose file is gone
// or is no regular file, says that no record exists and stays.
TEST_F(SavedGame, AHistoryRowOpensItsMatchOrSaysThereIsNoRecord) {
  namespace fs = std::filesystem;
  fs::create_directories(data.path / "games");
  { std::ofstream(data.path / "games" / "kept.pgn") << "[Result \"1-0\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n"; }
  fs::create_directory(data.path / "games" / "folder.pgn");
  storage::OneRecord row{DateTime::fromCivil({2026, 12, 1, 10, 0, 0}), TimeSpan::fromSeconds(60), 4, 1, ""};
  for (const char* file : {"", "gone.pgn", "folder.pgn", "kept.pgn"}) {
    row.pgn = file;
    ASSERT_TRUE(storage::appendToHistory(row));
  }
  ASSERT_TRUE(runtime->loadSceneNow("history"));
  frames(3);
  for (int i = 0; i < 3; ++i) {
    tap("record" + std::to_string(i));
    frames(2);
    EXPECT_EQ(platform::scenes::currentName(), "history") << i;
    EXPECT_EQ(runtime->find("historyTitleTx")->getComponent<platform::Label>()->text(),
              settings::Lang::getString("noRecordStr"))
        << i;
  }
  tap("record3");
  ASSERT_TRUE(runUntil([this] { return platform::scenes::currentName() == "scena" && game().alreadyReady; }));
  ASSERT_TRUE(runUntil([this] { return game().matchFinished; }));
  platform::DumpLines lines;
  game().dump(lines);
  std::map<std::string, std::string> dumped(lines.begin(), lines.end());
  EXPECT_EQ(dumped["san"], "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7#");
  EXPECT_EQ(filesIn(data.path / "games").size(), 2u) << "a match opened over is not kept again";
}

// A file dropped on the game screen opens as Ctrl+V would; one that is no regular file, too
// large, or no FEN or PGN changes nothing and gets the notice.
TEST_F(SavedGame, AFileDroppedOnTheGameScreenOpensAsAPasteWould) {
  namespace fs = std::filesystem;
  openGame();
  play("d2d4", 1);
  const auto before = game().gameData();
  { std::ofstream(data.path / "bad.pgn") << "1. e4 e5 2. Ke3 *\n"; }
  { std::ofstream(data.path / "big.pgn") << std::string(core::kLargestRecordFile + 1, ' '); }
  fs::create_directory(data.path / "folder.fen");
  for (const char* bad : {"bad.pgn", "big.pgn", "folder.fen", "missing.pgn"}) {
    runtime->backend().dropFile((data.path / bad).string());
    frames(2);
    EXPECT_EQ(game().moves, before.moves) << bad;
    EXPECT_EQ(game().startpos, before.startpos) << bad;
    EXPECT_TRUE(game().engineNotice->activeSelf()) << bad;
  }
  EXPECT_NE(game().engineNoticeStr->text().find("missing.pgn"), std::string::npos);
  { std::ofstream(data.path / "start.fen") << "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"; }
  runtime->backend().dropFile((data.path / "start.fen").string());
  ASSERT_TRUE(runUntil([this] { return !game().mustDevicesBeSynch && game().moves.empty(); }))
      << game().engineNoticeStr->text();
  EXPECT_EQ(game().startpos, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
}

}  // namespace
}  // namespace storage_tests
