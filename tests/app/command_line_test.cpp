// The executable's options and exit codes, run as a user would run them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "app/command_line.h"

namespace {

// The parser is called in-process here, without starting the executable. One error string serves
// all calls, so each check of its text has to follow directly after the parse that is expected to
// fail.
TEST(CommandLine, OptionsParseAndErrorsSayWhy) {
  std::string error;
  auto o = app::parseCommandLine({"--headless", "--script", "s.txt", "--scene", "scena", "--data-dir", "/d",
                                  "--config-dir", "/c"},
                                 error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->scene, "scena");
  EXPECT_EQ(o->dataDir, "/d");
  EXPECT_EQ(o->configDir, "/c");
  // An empty argument list is valid and gives the default scene. The arrow reads the result
  // unchecked, so it relies on this parse succeeding.
  EXPECT_EQ(app::parseCommandLine({}, error)->scene, "main");
  EXPECT_FALSE(app::parseCommandLine({"--script"}, error));
  EXPECT_NE(error.find("needs a value"), std::string::npos);
  EXPECT_FALSE(app::parseCommandLine({}, error)->seed);
  // The largest accepted seed is 2^64 - 1; the list below includes that value plus one, which must
  // be refused and not wrap round to 0.
  EXPECT_EQ(app::parseCommandLine({"--seed", "18446744073709551615"}, error)->seed, UINT64_MAX);
  for (const char* bad : {"-1", "12x", "18446744073709551616", ""}) {
    EXPECT_FALSE(app::parseCommandLine({"--seed", bad}, error)) << bad;
  }
  EXPECT_FALSE(app::parseCommandLine({"--fullscreen"}, error));
  EXPECT_NE(error.find("unknown option"), std::string::npos);
  // A bare word becomes the record file, wherever options stand, and a second one is refused
  // below.
  EXPECT_EQ(app::parseCommandLine({"--headless", "game.pgn"}, error)->recordFile, "game.pgn");
  EXPECT_FALSE(app::parseCommandLine({"a.pgn", "b.pgn"}, error));
  EXPECT_NE(error.find("only one FILE"), std::string::npos);
}

// Runs the built executable through the shell, with script, data, config and captured output all
// under one folder per test. The process id keeps simultaneous runs apart and the test name keeps
// tests of one process apart.
class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("qv-exe-" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // `environment`: assignments put before the command ("LC_ALL=de_DE.UTF-8").
  int runScript(const std::string& text, const std::string& environment = "") {
    // The unnamed stream closes at the end of this statement, so the script is completely on disk
    // before the executable starts.
    std::ofstream(dir / "script.txt") << text;
    return runScriptAt(dir / "script.txt", environment);
  }
  int runScriptAt(const std::filesystem::path& script, const std::string& environment = "", const std::string& file = "") {
    // The shell splits this string at spaces: that lets assignments stand in front of the program
    // and an empty file argument disappear. Both output streams go to out.txt, which every run
    // overwrites.
    std::string command = environment + " " + std::string(QUORVATH_EXECUTABLE) + " " + file + " --headless --script " + script.string() +
                          " --data-dir " + (dir / "data").string() + " --config-dir " + (dir / "config").string() +
                          " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    // The exit code is defined only after a normal exit; -1 matches none of the codes the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path dir;
};

TEST_F(Executable, ExitCodesTellFinishedFailedAndMalformed) {
  EXPECT_EQ(runScript("expect scene main\nfeature level 3\n"), 0);
  // Well formed, but the scene is still main, so the expectation fails with 1; a malformed line,
  // as in the next script, gives 2.
  EXPECT_EQ(runScript("frames 1\nexpect scene scena\n"), 1);
  EXPECT_EQ(runScript("frames 1\nframes -1\n"), 2);
  // Preferences written by the script are flushed into the config folder at the end.
  EXPECT_EQ(runScript("pref level 4\n"), 0);
  // If the file was not written, the stream yields empty text and the search below fails.
  std::ifstream prefs(dir / "config" / "preferences.json");
  std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"level\""), std::string::npos);
  EXPECT_EQ(std::system((std::string(QUORVATH_EXECUTABLE) + " --help > /dev/null").c_str()), 0);
}

// The first screen's controller shows the title of the player's language and says which in dump.
TEST_F(Executable, FirstScreenShowsTheTitleOfThePlayersLanguage) {
  for (const auto& [locale, block] : {std::pair{"de_DE.UTF-8", "deutsch"}, {"it_IT.UTF-8", "italiano"}, {"C", "english"}}) {
    // The three runs share one folder, so preferences left by the previous locale must not reach
    // the next.
    std::filesystem::remove_all(dir / "config");
    EXPECT_EQ(runScript(std::string("frames 1\nexpect title ") + block + "\n", std::string("LC_ALL=") + locale), 0)
        << locale;
  }
}

// What is not a readable file of a sane size is not a script: exit 2 and say why, at once.
TEST_F(Executable, UnusableScriptsExitTwo) {
  std::filesystem::create_directories(dir / "folder");
  // Opening a FIFO that has no writer normally blocks, so a plain open would hang this test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "huge.txt") << "frames 1\n";
  // Grows the file to 17 MiB behind a valid first line, so its size is what gets it refused.
  std::filesystem::resize_file(dir / "huge.txt", 17 << 20);
  const std::filesystem::path scripts[] = {dir / "folder", dir / "fifo", "/dev/zero", dir / "huge.txt", dir / "none.txt"};
  for (const auto& script : scripts) {
    EXPECT_EQ(runScriptAt(script), 2) << script;
    std::ifstream out(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("cannot read script"), std::string::npos) << script << ": " << text;
  }
}

// A FEN or PGN file named on the command line opens on the game screen as a two-people match;
// anything else is refused at once with exit 2 and the reason.
TEST_F(Executable, AFileOnTheCommandLineOpensItsMatch) {
  std::ofstream(dir / "game.pgn") << "[Event \"x\"]\n\n1. e4 e5 2. Nf3 {a note} Nc6 (2... d6) 3. Bb5 $1 *\n";
  // Five half-moves of the main line leave black to move; the note, the bracketed 2... d6 and $1
  // must add no moves.
  std::ofstream(dir / "two.txt") << "until playable 1\nexpect san e4 e5 Nf3 Nc6 Bb5\n"
                                   "expect player black\n";
  EXPECT_EQ(runScriptAt(dir / "two.txt", "", (dir / "game.pgn").string()), 0);
  // A king on e1 cannot reach e3 in one move, and the message must name that move.
  std::ofstream(dir / "bad.pgn") << "1. e4 e5 2. Ke3 *\n";
  std::filesystem::create_directories(dir / "folder.pgn");
  const std::pair<std::filesystem::path, const char*> refused[] = {
      {dir / "bad.pgn", "Ke3"}, {dir / "folder.pgn", "cannot read"}, {"/dev/zero", "cannot read"}, {dir / "none.pgn", "cannot read"}};
  for (const auto& [file, why] : refused) {
    EXPECT_EQ(runScriptAt(dir / "two.txt", "", file.string()), 2) << file;
    std::ifstream out(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(why), std::string::npos) << file << ": " << text;
  }
}

// The game starts whatever stands where its preferences file should be.
TEST_F(Executable, StartsWithAFolderOrAFifoForItsPreferences) {
  const auto prefs = dir / "config" / "preferences.json";
  // Makes a folder at the path of the preferences file itself, creating config on the way.
  std::filesystem::create_directories(prefs);
  EXPECT_EQ(runScript("expect scene main\npref level 4\n"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(prefs));
  // This removes only an empty folder, so the run before must have put nothing inside it.
  std::filesystem::remove(prefs);
  ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
  EXPECT_EQ(runScript("expect scene main\n"), 0);
}

}  // namespace
