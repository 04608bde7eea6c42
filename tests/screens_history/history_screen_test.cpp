// The history screen on the headless host: its rows and their texts, the delete confirmation,
// scrolling by wheel and by drag, and the row formats.
#include <gtest/gtest.h>

#include "storage/data_folder_fixture.h"
#include "platform/canvas.h"
#include "platform/screen.h"
#include "platform/scroll_list.h"
#include "screens/scene_registry.h"
#include "settings/lang.h"
#include "screens/history/history.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"
#include "support/headless_fixture.h"

namespace storage_tests {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using storage::history;

// The language code both the fixture and the format test feed to Lang, so that the expected texts
// stay English whatever the machine is set to.
constexpr int kEnglish = 10;

// Each test puts a history file in place, or leaves it out, before calling open(), and then reads
// the screen through dumped values and named objects.
class HistoryScreen : public testing_support::HeadlessFixture {
 protected:
  // The language and the scene builders have to be in place before open(), which loads the scene
  // by name and expects its labels already localised.
  void SetUp() override {
    HeadlessFixture::SetUp();
    settings::Lang::resetForTests([] { return kEnglish; });
    scenes::registerAll();
  }

  // As a member it is built before SetUp runs and lasts until after TearDown, so it is there for
  // the whole test.
  DataFolder data;

  // Record i starts 61 minutes after the one before and lasts i minutes and 9 seconds, so rows can
  // be told apart by date and length. Levels run 1 to 20 and results 0 to 2, both starting over.
  // Record 2 is 11:07, 0h 02m 09s, level 3, result 2.
  static storage::History matches(int count) {
    storage::History h;
    for (int i = 0; i < count; ++i)
      h.push_back({DateTime::fromCivil({2021, 3, 7, 9, 5, 0}) + TimeSpan::fromSeconds(61 * 60 * i), TimeSpan::fromSeconds(60 * i + 9),
                   static_cast<uint8_t>(1 + i % 20), static_cast<uint8_t>(i % 3)});
    return h;
  }

  // A failed ASSERT here leaves this helper but not the test that called it. The frame that
  // follows lets the new scene run once before its values are read.
  void open() {
    ASSERT_TRUE(runtime->loadSceneNow("history"));
    frames(1);
  }
  // A missing key is reported without stopping the test, and the absent marker is still returned,
  // so the caller's comparison runs as well.
  std::string value(const std::string& key) const {
    std::string v = dumpValue(key);
    if (v == testing_support::kAbsent) ADD_FAILURE() << "no " << key;
    return v;
  }
  // Layout is brought up to date first because the rectangle depends on it. The centre is in
  // canvas units, and the scale factor turns it into the pixels that input events use. A missing
  // object fails the test and gives the zero point.
  platform::Vec2 centreOf(const std::string& name) {
    runtime->ensureLayout();
    auto* o = runtime->find(name);
    EXPECT_TRUE(o && o->activeInHierarchy()) << name;
    return o ? o->rect().canvasCenter() * platform::Canvas::scaleFactor(platform::screen::size()) : platform::Vec2{};
  }
  // Press and release go into separate frames at one unmoved point, so that they count as a tap
  // and not as a drag.
  void tap(const std::string& name) {
    auto at = centreOf(name);
    platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, {}});
    frames(1);
    platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at, {}});
    frames(2);
  }
  // Whether the record at `index` is on screen, in a row that shows its date.
  bool rowShown(size_t index) {
    // A record far from the view may have no row object at all, so a null row means not shown. The
    // test must fill `shown` with the saved records first, since the date is compared with
    // shown[index].
    auto* list = runtime->find("records")->getComponent<platform::ScrollList>();
    auto* row = list->rowOf(index);
    if (!row || !row->activeInHierarchy()) return false;
    EXPECT_EQ(row->child(0)->getComponent<platform::Label>()->text(), history::format::data(shown[index].data));
    return true;
  }
  size_t rowObjects() { return runtime->find("content")->childCount() - 1; }  // less messageTx

  // The records the scrolling test saved, kept for rowShown to compare with.
  storage::History shown;
};

// The last row is record 2: 09:05 plus twice 61 minutes is 11:07, its length is 2 x 60 + 9
// seconds, and 2 % 3 gives a draw.
TEST_F(HistoryScreen, ListsTheMatchesOldestFirst) {
  storage::StorageHandler::saveData(matches(3), storage::kHistoryFile);
  open();
  EXPECT_EQ(value("rows"), "3");
  EXPECT_EQ(value("firstData"), "07/03/2021 09:05");
  EXPECT_EQ(value("firstDurata"), "0h 00m 09s");
  EXPECT_EQ(value("firstDifficolta"), "Level 1");
  EXPECT_EQ(value("firstRisultato"), "Lost");
  EXPECT_EQ(value("lastData"), "07/03/2021 11:07");
  EXPECT_EQ(value("lastDurata"), "0h 02m 09s");
  EXPECT_EQ(value("lastRisultato"), "Draw");
  EXPECT_EQ(value("message"), "");
  auto* title = runtime->find("historyTitleTx")->getComponent<platform::Label>();
  EXPECT_EQ(title->text(), "History") << "labels are localised by their names";
}

// The first pass has no file and the second one that cannot be read; both must give the same empty
// list and message.
TEST_F(HistoryScreen, WithoutAHistoryItSaysSo) {
  for (bool damaged : {false, true}) {
    if (damaged) data.writeBytes(storage::kHistoryFile, {0x9f, 0x01});
    open();
    EXPECT_EQ(value("rows"), "0");
    EXPECT_EQ(value("message"), "You have not played any games yet.");
  }
}

TEST_F(HistoryScreen, ARowThatCannotBeReadIsLeftOutAndTheOthersListed) {
  auto rows = storage::codec::encode(matches(5));
  // Column 5 holds the result. The rows are changed after encoding because the record's own field
  // is a uint8_t and could not hold 256.
  rows[2][5] = 256;  // a result beyond a byte
  data.writeBytes(storage::kHistoryFile, storage::cbor::encode(rows));
  open();
  EXPECT_EQ(value("rows"), "4");
  EXPECT_EQ(value("firstData"), "07/03/2021 09:05");
  // Record 4 is still the last: 4 x 61 minutes after 09:05 is 13:09.
  EXPECT_EQ(value("lastData"), "07/03/2021 13:09");
  EXPECT_EQ(value("message"), "");
  EXPECT_TRUE(platform::log::contains("historyData.bin: row [2] left out: risultato: 256 out of range"));
}

// Cancelling must leave both the rows and the file alone, so the second round starts from the same
// four matches and only the confirmed delete removes them.
TEST_F(HistoryScreen, DeletingAsksFirstAndThenEmptiesEverything) {
  storage::StorageHandler::saveData(matches(4), storage::kHistoryFile);
  open();
  tap("delete");
  EXPECT_EQ(value("conferma"), "1");
  tap("annulla");
  EXPECT_EQ(value("conferma"), "0");
  EXPECT_EQ(value("rows"), "4");
  EXPECT_TRUE(storage::StorageHandler::existFile(storage::kHistoryFile));
  tap("delete");
  tap("destroy");
  EXPECT_EQ(value("conferma"), "0");
  EXPECT_EQ(value("rows"), "0");
  EXPECT_EQ(value("message"), "History deleted.");
  EXPECT_FALSE(storage::StorageHandler::existFile(storage::kHistoryFile));
  EXPECT_EQ(runtime->find("content")->childCount(), 1u) << "only messageTx is left";
}

TEST_F(HistoryScreen, ALongHistoryScrollsByWheelAndDrag) {
  shown = matches(400);
  storage::StorageHandler::saveData(shown, storage::kHistoryFile);
  open();
  EXPECT_EQ(value("rows"), "400");
  EXPECT_LT(rowObjects(), 20u) << "objects only for the rows in view";
  EXPECT_TRUE(rowShown(0));
  EXPECT_FALSE(rowShown(399)) << "below the viewport";
  EXPECT_EQ(value("scroll"), "0");

  // A negative wheel value moves towards later rows. Two notches give 168, so a row is 84 units
  // high and record 2 comes to the top.
  platform::input::queue({platform::InputEvent::Kind::wheel, 0, centreOf("records"), {}, {0, -2}});
  frames(2);
  EXPECT_EQ(value("scroll"), "168") << "two notches of a row each";
  EXPECT_FALSE(rowShown(0));
  EXPECT_TRUE(rowShown(2));

  // A finger dragged down on the list brings the first rows back; past the top it stops.
  auto at = centreOf("records");
  platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, {}});
  frames(1);
  // The finger goes down 40 pixels a frame, 400 in all; y grows upwards, hence the subtraction.
  for (int i = 1; i <= 10; ++i) {
    platform::input::queue({platform::InputEvent::Kind::fingerMove, 0, at - platform::Vec2{0, 40.0f * i}, {}});
    frames(1);
  }
  platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at - platform::Vec2{0, 400}, {}});
  frames(2);
  EXPECT_EQ(value("scroll"), "0");
  EXPECT_TRUE(rowShown(0));

  // 1000 notches of 84 units are 84000, far beyond the 400 x 84 = 33600 units of the whole list,
  // so this checks the stop at the end.
  platform::input::queue({platform::InputEvent::Kind::wheel, 0, centreOf("records"), {}, {0, -1000}});
  frames(2);
  EXPECT_TRUE(rowShown(399)) << "the wheel stops at the last row";
  EXPECT_FALSE(rowShown(0));
  EXPECT_LT(rowObjects(), 20u);
  // Taken by the list, these five notches would scroll it back by 420 units.
  platform::input::queue({platform::InputEvent::Kind::wheel, 0, centreOf("back"), {}, {0, 5}});
  frames(2);
  EXPECT_TRUE(rowShown(399)) << "the wheel elsewhere leaves the list alone";
}

TEST_F(HistoryScreen, BackOpensTheMenu) {
  open();
  tap("back");
  EXPECT_EQ(platform::scenes::currentName(), "main");
}

// This test has no fixture, so it sets the language itself.
TEST(HistoryFormat, RowTexts) {
  settings::Lang::resetForTests([] { return kEnglish; });
  // The seconds are cut off, not rounded: 09:05:59 stays 09:05.
  EXPECT_EQ(history::format::data(DateTime::fromCivil({2021, 3, 7, 9, 5, 59})), "07/03/2021 09:05");
  EXPECT_EQ(history::format::data(DateTime::fromCivil({1999, 12, 31, 23, 0, 0})), "31/12/1999 23:00");
  EXPECT_EQ(history::format::durata(TimeSpan::fromSeconds(25 * 3600 + 3 * 60 + 4)), "1h 03m 04s") << "days dropped";
  EXPECT_EQ(history::format::durata(TimeSpan::fromSeconds(3600 + 5 * 60 + 9)), "1h 05m 09s");
  EXPECT_EQ(history::format::durata(TimeSpan::fromTicks(9'999'999)), "0h 00m 00s");
  EXPECT_EQ(history::format::difficolta(4), "Level 4") << "the text ends with its one space";
  EXPECT_EQ(history::format::difficolta(10), "Level 10");
  EXPECT_EQ(history::format::difficolta(20), "Level 20");
  EXPECT_EQ(history::format::risultato(0), "Lost");
  EXPECT_EQ(history::format::risultato(1), "Won");
  EXPECT_EQ(history::format::risultato(2), "Draw");
  // Results from 3 up to the largest byte share one fallback text.
  EXPECT_EQ(history::format::risultato(3), "UnKnown");
  EXPECT_EQ(history::format::risultato(255), "UnKnown");
}

}  // namespace
}  // namespace storage_tests
