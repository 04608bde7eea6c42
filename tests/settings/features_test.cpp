// The configuration record: first start, a second initialize, the boolean rule, the tables,
// and the consent switch.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/preferences.h"
#include "settings/feature_fields.h"
#include "settings/features.h"

namespace {

using settings::ConsentStatus;
using settings::features;

// Tests the static configuration record against the preference store it is read from. A typical
// test writes raw preferences, calls initialize() and compares the fields. Both the store and the
// fields are shared by the whole process, so each test starts by resetting the two. Later tests go
// the other way, from a field written by name back to its preference, and cover the level tables
// and the consent hook.
class Features : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::prefs::reset();
    features::resetToInitialValues();
  }
};

TEST_F(Features, FirstStartWithAnEmptyStoreGivesTheDefaults) {
  // Paired with the same check after initialize(), this shows that the value true comes from the
  // default of the preference and not from the field's initial value.
  EXPECT_FALSE(features::perspective);  // before initialize: the initial values
  features::initialize();
  EXPECT_TRUE(features::userColor);
  EXPECT_TRUE(features::whiteFirst);
  EXPECT_FALSE(features::chess960);
  EXPECT_TRUE(features::audio);
  EXPECT_FALSE(features::timedGame);
  EXPECT_EQ(features::timing, 0);
  EXPECT_TRUE(features::perspective);
  EXPECT_FLOAT_EQ(features::minTime, 1.1f);
  EXPECT_FLOAT_EQ(features::maxTime, 1.6f);
  EXPECT_EQ(features::level, 1);
  EXPECT_TRUE(features::initialized);
  // Unkeyed fields keep their initial values.
  EXPECT_FALSE(features::isCpuPlaying);
  EXPECT_EQ(features::gameDataKey1, "allGameData1");
  EXPECT_EQ(features::gameDataKey2, "allGameData2");
}

TEST_F(Features, SecondInitializeChangesNothing) {
  features::initialize();
  platform::prefs::setInt("level", 9);
  platform::prefs::setInt("chess960", 1);
  features::initialize();
  // The store now says 9 and 1, yet the fields keep what the first call read. Reading again takes
  // resetToInitialValues() first.
  EXPECT_EQ(features::level, 1);
  EXPECT_FALSE(features::chess960);
}

// Booleans are compared with 1, not with zero: the stored 2 and -1 both read as false, even for
// perspective, whose default is true.
TEST_F(Features, OnlyAStoredOneIsTrueAndTimingIndexesTheTables) {
  platform::prefs::setInt("chess960", 2);
  platform::prefs::setInt("audio", 0);
  platform::prefs::setInt("perspective", -1);
  platform::prefs::setInt("timing", 2);
  platform::prefs::setFloat("minTime", 0.5f);
  features::initialize();
  EXPECT_FALSE(features::chess960);
  EXPECT_FALSE(features::audio);
  EXPECT_FALSE(features::perspective);
  // Index 2 holds seconds, 3600 and 300, and its label "60/5" gives the same pair in minutes, so
  // the two tables must keep the same order.
  EXPECT_EQ(features::timingSets[static_cast<size_t>(features::timing)], std::make_pair(3600, 300));
  EXPECT_EQ(features::timingSetStr[static_cast<size_t>(features::timing)], "60/5");
  EXPECT_FLOAT_EQ(features::minTime, 0.5f);
}

// The file is outside input: a setting outside its range is read as its default, said in the log.
TEST_F(Features, SettingsOutsideTheirRangeAreReadAsTheirDefault) {
  // The first row sits on allowed values, including the edges level 10, minTime 0 and maxTime 60,
  // and must log nothing. The others leave 0..2 for timing, 1..10 for level or 0..60 for the
  // times, or put minTime above maxTime. In that last case both times fall back: 2 and 1.5 become
  // 1.1 and 1.6.
  struct Row {
    std::vector<std::pair<const char*, float>> stored;  // key and value (ints for int keys)
    int timing, level;
    float minTime, maxTime;
    bool logged;
  } rows[] = {
      {{{"timing", 1}, {"level", 10}, {"minTime", 0}, {"maxTime", 60}}, 1, 10, 0, 60, false},
      {{{"timing", 3}}, 0, 1, 1.1f, 1.6f, true},
      {{{"timing", -1}}, 0, 1, 1.1f, 1.6f, true},
      {{{"level", 0}}, 0, 1, 1.1f, 1.6f, true},
      {{{"level", 11}}, 0, 1, 1.1f, 1.6f, true},
      {{{"level", -1}}, 0, 1, 1.1f, 1.6f, true},
      {{{"minTime", 1e30f}}, 0, 1, 1.1f, 1.6f, true},
      {{{"maxTime", 61}}, 0, 1, 1.1f, 1.6f, true},
      {{{"maxTime", -1}}, 0, 1, 1.1f, 1.6f, true},
      {{{"minTime", 2}, {"maxTime", 1.5f}}, 0, 1, 1.1f, 1.6f, true},
      {{{"minTime", 2}}, 0, 1, 1.1f, 1.6f, true},  // above the default maxTime
  };
  platform::log::setEcho(false);
  for (const Row& row : rows) {
    // Every row needs all three resets: old preferences would mix in, initialize() would do
    // nothing a second time, and an earlier row's message would satisfy the log check.
    platform::prefs::reset();
    features::resetToInitialValues();
    platform::log::clearRecent();
    for (auto [key, value] : row.stored) {
      // The table keeps all values as floats, so the key's ending decides the stored type: minTime
      // and maxTime go in as floats, the rest as ints.
      if (std::string_view(key).ends_with("Time")) platform::prefs::setFloat(key, value);
      else platform::prefs::setInt(key, int(value));
    }
    features::initialize();
    std::string what = row.stored.front().first + std::string(" ") + std::to_string(row.stored.front().second);
    EXPECT_EQ(features::timing, row.timing) << what;
    EXPECT_EQ(features::level, row.level) << what;
    EXPECT_FLOAT_EQ(features::minTime, row.minTime) << what;
    EXPECT_FLOAT_EQ(features::maxTime, row.maxTime) << what;
    // Two wordings are accepted, since a single bad value and a pair in the wrong order may be
    // reported differently.
    EXPECT_EQ(platform::log::contains("the default") || platform::log::contains("both defaults"), row.logged) << what;
  }
}

// The tables go up to level 20, although the stored setting is accepted only up to 10.
TEST_F(Features, LevelTablesHaveTwentyEntriesWithTheirEnds) {
  struct Row {
    int level, skill, nodes, hint;
  };
  // Hint nodes do not rise steadily: from level 13 to 14 they drop from 13320 to 10500, while the
  // level's own nodes grow from 16640 to 21460.
  for (Row r : {Row{1, 0, 6, 6}, Row{10, 18, 7240, 4800}, Row{13, 20, 16640, 13320}, Row{14, 20, 21460, 10500},
                Row{20, 20, 100000, 40000}}) {
    EXPECT_EQ(features::skillLevelForLevel(r.level), r.skill) << r.level;
    EXPECT_EQ(features::levelNodesForLevel(r.level), r.nodes) << r.level;
    EXPECT_EQ(features::hintNodesForLevel(r.level), r.hint) << r.level;
  }
  // Outside 1..20 the lookups stay inside the tables.
  EXPECT_EQ(features::levelNodesForLevel(0), 6);
  // A level above the range gets the first entry, 6, and not the last one, 100000.
  EXPECT_EQ(features::levelNodesForLevel(25), 6);
  EXPECT_EQ(features::timingSets[0], std::make_pair(300, 30));
  EXPECT_EQ(features::timingSets[1], std::make_pair(900, 60));
}

TEST_F(Features, ConsentStatusIsStoredAsItIsAndTold) {
  std::vector<int> told;
  // The hook captures a local vector by reference, so it must be cleared before the test ends or a
  // later status change would write to a dead object.
  features::consentStatusChanged = [&](ConsentStatus s) { told.push_back(static_cast<int>(s)); };
  features::setConsentStatus(ConsentStatus::NON_PERSONALIZED);
  EXPECT_EQ(features::consentStatus(), ConsentStatus::NON_PERSONALIZED);
  // Out of range: stored as it is; no preference is written.
  features::setConsentStatus(static_cast<ConsentStatus>(7));
  EXPECT_EQ(static_cast<int>(features::consentStatus()), 7);
  // The hook is told of every set, including the value 7 that matches no enumerator.
  EXPECT_EQ(told, (std::vector<int>{1, 7}));
  EXPECT_FALSE(platform::prefs::hasKey("consentAsked"));
  features::consentStatusChanged = nullptr;
}

TEST_F(Features, FieldsByNameWriteTheirPreferenceToo) {
  EXPECT_TRUE(settings::writeFeature("chess960", "1"));
  EXPECT_TRUE(features::chess960);
  EXPECT_EQ(platform::prefs::getInt("chess960", 0), 1);
  EXPECT_TRUE(settings::writeFeature("whiteFirst", "0"));
  // The field and its preference have different names here: whiteFirst is kept under "firstWhite".
  // Reading with default 1 proves that a 0 was really written.
  EXPECT_EQ(platform::prefs::getInt("firstWhite", 1), 0);
  EXPECT_TRUE(settings::writeFeature("maxTime", "2.5"));
  EXPECT_FLOAT_EQ(platform::prefs::getFloat("maxTime", 0), 2.5f);
  EXPECT_TRUE(settings::writeFeature("isCpuPlaying", "true"));
  // "true" is accepted as input, but a boolean reads back as "1".
  EXPECT_EQ(settings::readFeature("isCpuPlaying"), "1");
  // Text that is no number and an unknown field name are both refused through the return value.
  EXPECT_FALSE(settings::writeFeature("level", "seven"));
  EXPECT_FALSE(settings::writeFeature("nonsense", "1"));
  EXPECT_FALSE(settings::readFeature("nonsense"));
}

}  // namespace
