// Preferences: defaults per read, the boolean rule, a round trip through the file, damage.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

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

namespace {

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder or a FIFO where the file should be: read as empty at once (no exception, no wait for a
// writer), and never replaced.
TEST_F(Preferences, PathThatHoldsNoRegularFileIsReadAsEmptyAndLeftAlone) {
  struct Row {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  } rows[] = {{"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }},
              {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }}};
  for (const Row& row : rows) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    row.make(file);
    prefs::reset();
    prefs::open(file);
    EXPECT_EQ(prefs::getInt("level", 1), 1) << row.what;
    EXPECT_TRUE(platform::log::contains("Preferences file cannot be read")) << row.what;
    prefs::setInt("level", 3);
    EXPECT_FALSE(prefs::flush()) << row.what;
    auto status = std::filesystem::symlink_status(file);
    EXPECT_TRUE(std::filesystem::is_directory(status) || std::filesystem::is_fifo(status)) << row.what;
    platform::log::clearRecent();
  }
}

// Keys come from the game, but also from scripts: one that is not UTF-8 is refused as it comes,
// and the flush at exit still writes everything else.
TEST_F(Preferences, KeyThatIsNotUtf8IsRefusedAndTheRestIsWritten) {
  prefs::open(file);
  prefs::setInt("level", 4);
  for (const char* key : {"\xff", "le\xc3", "\xc0\xaf", "\xed\xa0\x80", ""}) {
    prefs::setInt(key, 1);
    prefs::setFloat(key, 1.0f);
    EXPECT_FALSE(prefs::hasKey(key)) << key;
  }
  EXPECT_TRUE(platform::log::contains("Preference key refused"));
  ASSERT_TRUE(prefs::flush());
  prefs::reset();
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("level", 1), 4);
}

// Values beyond their 32-bit type are ignored rather than wrapped or made infinite.
TEST_F(Preferences, EntriesOutsideTheirTypeAreIgnored) {
  struct Row {
    const char* entry;
    bool kept;
  } rows[] = {{R"({"i": 18446744073709551615})", false}, {R"({"i": 2147483648})", false},
              {R"({"i": -2147483649})", false},         {R"({"i": 2147483647})", true},
              {R"({"f": 1e300})", false},                {R"({"f": -1e39})", false},
              {R"({"f": 1.5})", true},                   {R"({"f": 3})", true},
              {R"({"l": 18446744073709551615})", false}, {R"({"l": 9223372036854775807})", true},
              {R"({"l": 1.5})", false}};
  for (const Row& row : rows) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(file) << R"({"key": )" << row.entry << "}";
    prefs::reset();
    prefs::open(file);
    EXPECT_EQ(prefs::hasKey("key"), row.kept) << row.entry;
    EXPECT_TRUE(std::isfinite(prefs::getFloat("key", 0))) << row.entry;
  }
}

// One trailing comma used to cost every setting at the next flush: the damaged file is kept aside,
// a second one beside the first.
TEST_F(Preferences, DamagedFileIsKeptAsideBeforeTheNewOneIsWritten) {
  const std::string damaged[] = {R"({"level": {"i": 3},})", R"({"level": {"i": 4}}})"};
  std::filesystem::create_directories(dir);
  for (const std::string& text : damaged) {
    std::ofstream(file) << text;
    prefs::reset();
    prefs::open(file);
    prefs::setInt("audio", 0);
    ASSERT_TRUE(prefs::flush());
  }
  EXPECT_EQ(contentsOf(dir / "preferences.json.damaged"), damaged[0]);
  EXPECT_EQ(contentsOf(dir / "preferences.json.damaged.2"), damaged[1]);
  EXPECT_TRUE(platform::log::contains("kept as " + (dir / "preferences.json.damaged.2").string()));
  prefs::reset();
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("audio", 1), 0);
  // An entry of the wrong shape keeps the good ones, and the file as it was is kept aside too.
  std::ofstream(file) << R"({"level": {"i": 4}, "odd": "x"})";
  prefs::reset();
  prefs::open(file);
  ASSERT_TRUE(prefs::flush());
  EXPECT_EQ(contentsOf(dir / "preferences.json.damaged.3"), R"({"level": {"i": 4}, "odd": "x"})");
  prefs::reset();
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("level", 1), 4);
}

// A temporary file of a process killed during its write is removed at the next start; one of a
// process still running, and other files, are not.
TEST_F(Preferences, TemporaryFileOfAnInterruptedWriteIsRemoved) {
  std::filesystem::create_directories(dir);
  const char* names[] = {"preferences.json.tmp999999999", "preferences.json.tmp1", "preferences.json.tmpx",
                         "other.json.tmp999999999"};
  for (const char* name : names) std::ofstream(dir / name) << "{";
  prefs::open(file);
  EXPECT_FALSE(std::filesystem::exists(dir / names[0]));
  for (const char* name : {names[1], names[2], names[3]}) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

// A preferences file that is a symbolic link stays one: the file it points to is replaced, in its
// own folder, and the link keeps pointing there.
TEST_F(Preferences, SymbolicLinkKeepsPointingWhereItPoints) {
  std::filesystem::create_directories(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "real.json") << R"({"level": {"i": 6}})";
  std::filesystem::create_symlink("elsewhere/real.json", file);
  prefs::open(file);
  EXPECT_EQ(prefs::getInt("level", 1), 6);
  prefs::setInt("level", 7);
  ASSERT_TRUE(prefs::flush());
  ASSERT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(std::filesystem::read_symlink(file), "elsewhere/real.json");
  EXPECT_NE(contentsOf(dir / "elsewhere" / "real.json").find("7"), std::string::npos);
  for (auto& entry : std::filesystem::directory_iterator(dir / "elsewhere")) EXPECT_EQ(entry.path().filename(), "real.json");
}

}  // namespace
