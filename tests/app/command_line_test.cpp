// The executable's options and exit codes, run as a user would run them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "app/command_line.h"

namespace {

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
  EXPECT_EQ(app::parseCommandLine({}, error)->scene, "main");
  EXPECT_FALSE(app::parseCommandLine({"--script"}, error));
  EXPECT_NE(error.find("needs a value"), std::string::npos);
  EXPECT_FALSE(app::parseCommandLine({"--fullscreen"}, error));
  EXPECT_NE(error.find("unknown option"), std::string::npos);
}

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
    std::ofstream(dir / "script.txt") << text;
    std::string command = environment + " " + std::string(QUORVATH_EXECUTABLE) + " --headless --script " + (dir / "script.txt").string() +
                          " --data-dir " + (dir / "data").string() + " --config-dir " + (dir / "config").string() +
                          " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path dir;
};

TEST_F(Executable, ExitCodesTellFinishedFailedAndMalformed) {
  EXPECT_EQ(runScript("expect scene main\nfeature level 3\n"), 0);
  EXPECT_EQ(runScript("frames 1\nexpect scene scena\n"), 1);
  EXPECT_EQ(runScript("frames 1\nframes -1\n"), 2);
  // Preferences written by the script are flushed into the config folder at the end.
  EXPECT_EQ(runScript("pref level 4\n"), 0);
  std::ifstream prefs(dir / "config" / "preferences.json");
  std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"level\""), std::string::npos);
  EXPECT_EQ(std::system((std::string(QUORVATH_EXECUTABLE) + " --help > /dev/null").c_str()), 0);
}

// The first screen's controller shows the title of the player's language and says which in dump.
TEST_F(Executable, FirstScreenShowsTheTitleOfThePlayersLanguage) {
  for (const auto& [locale, block] : {std::pair{"de_DE.UTF-8", "deutsch"}, {"it_IT.UTF-8", "italiano"}, {"C", "english"}}) {
    std::filesystem::remove_all(dir / "config");
    EXPECT_EQ(runScript(std::string("frames 1\nexpect title ") + block + "\n", std::string("LC_ALL=") + locale), 0)
        << locale;
  }
}

}  // namespace
