// Preferences: defaults per read, the boolean rule, a round trip through the file, damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {

namespace prefs = platform::prefs;

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::log::clearRecent();
    dir = std::filesystem::temp_directory_path() / ("qv-prefs-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    file = dir / "preferences.json";
    prefs::reset();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
};

TEST_F(Preferences, ReadsGiveTheirDefaultUntilWrittenAndBooleansAreOnlyOne) {
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("level", 1), 1);
  EXPECT_EQ(prefs::getInt("level", 5), 5);
  prefs::setInt("level", 7);
  EXPECT_EQ(prefs::getInt("level", 1), 7);
  EXPECT_FLOAT_EQ(prefs::getFloat("level", 2.5f), 2.5f);  // an int is not a float
  prefs::setInt("chess960", 2);
  EXPECT_FALSE(prefs::getBool("chess960", true));
  prefs::setInt("chess960", 1);
  EXPECT_TRUE(prefs::getBool("chess960", false));
}

TEST_F(Preferences, FlushedValuesComeBackExactlyAndNoTemporaryFileStays) {
  prefs::open(file);
  prefs::setInt("sysLang", -1);
  prefs::setInt("big", INT32_MIN);
  prefs::setFloat("minTime", 1.1f);
  prefs::setString("linkTarget", "127.0.0.1");
  ASSERT_TRUE(prefs::flush());
  prefs::reset();
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("sysLang", 0), -1);
  EXPECT_EQ(prefs::getInt("big", 0), INT32_MIN);
  EXPECT_EQ(prefs::getFloat("minTime", 0), 1.1f);
  EXPECT_EQ(prefs::getString("linkTarget"), "127.0.0.1");
  EXPECT_EQ(prefs::getString("minTime", "x"), "x");  // a float is not a text
  for (auto& entry : std::filesystem::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "preferences.json");
}

TEST_F(Preferences, DamagedFileIsLoggedAndReadAsEmpty) {
  const char* damaged[] = {"{\"level\": {\"i\": 3", "not json at all", "[1, 2, 3]", ""};
  for (const char* text : damaged) {
    std::filesystem::create_directories(dir);
    std::ofstream(file) << text;
    prefs::reset();
    prefs::open(file);
    EXPECT_EQ(prefs::getInt("level", 1), 1) << text;
    EXPECT_TRUE(platform::log::contains("Preferences file is damaged")) << text;
    platform::log::clearRecent();
  }
  // Entries of the wrong shape are skipped, the good ones kept.
  std::ofstream(file) << R"({"level": {"i": 4}, "odd": "x", "huge": {"i": 99999999999}, "minTime": {"f": 1.5}})";
  prefs::reset();
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("level", 1), 4);
  EXPECT_EQ(prefs::getInt("huge", 0), 0);
  EXPECT_EQ(prefs::getFloat("minTime", 0), 1.5f);
}

}  // namespace
