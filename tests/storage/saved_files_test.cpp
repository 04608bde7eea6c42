// Saved files: exact round trips of a saved match and a history through the files, and every
// kind of damaged file reading as missing, logged with the file's name and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "data_folder_fixture.h"
#include "sample_game.h"
#include "storage/game_data_codec.h"
#include "storage/storage_handler.h"

namespace storage_tests {
namespace {

using storage::StorageHandler;
using Node = storage::cbor::Node;

class SavedFiles : public DataFolderTest {};

TEST_F(SavedFiles, ASavedMatchComesBackFieldForField) {
  for (auto cellCheck : {core::CellCheck{}, core::CellCheck{std::pair{0, 7}}}) {
    auto saved = sampleGame(40);
    saved.cellCheck = cellCheck;
    ASSERT_TRUE(StorageHandler::saveData(saved, "allGameData1"));
    auto loaded = storage::loadDataAs<core::AllGameData>("allGameData1");
    ASSERT_TRUE(loaded);
    expectSameGame(*loaded, saved);
  }
}

// These values make no sense in a match but are within their types, and the codec keeps them. The
// total time may be negative, while a negative clock is refused, as the NegativeClock case below
// shows.
TEST_F(SavedFiles, ExtremeValuesComeBackBitForBit) {
  auto saved = sampleGame(1);
  saved.inizio = platform::DateTime::fromTicks(std::numeric_limits<int64_t>::max());
  saved.startOfTurn = platform::DateTime::fromTicks(std::numeric_limits<int64_t>::min());
  saved.initialDuration = platform::TimeSpan::fromTicks(-1);
  saved.fiftyCounter = std::numeric_limits<int>::min();
  saved.playerMoves = {std::numeric_limits<int>::max(), -1};
  // The count of 13 is in UTF-8 bytes and is needed to get past the zero byte: 7 for the word, 3
  // for space, zero and space, and 3 for the chess piece.
  saved.startpos = std::string("Zürich \0 ♞", 13);
  saved.moves.clear();
  ASSERT_TRUE(StorageHandler::saveData(saved, "allGameData2"));
  auto loaded = storage::loadDataAs<core::AllGameData>("allGameData2");
  ASSERT_TRUE(loaded);
  expectSameGame(*loaded, saved);
}

TEST_F(SavedFiles, AHistoryComesBackInOrder) {
  // Dates one tick apart show any rounding or change of order. The last result, 255, is the
  // largest a byte holds: the codec limits results to the byte and not to the 0, 1 and 2 of the
  // other rows.
  storage::History history;
  for (int i = 0; i < 5; ++i)
    history.push_back({platform::DateTime::fromTicks(637'000'000'000'000'001 + i), platform::TimeSpan::fromTicks(i * 3 + 1),
                       static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i == 4 ? 255 : i % 3)});
  ASSERT_TRUE(StorageHandler::saveData(history, "historyData"));
  EXPECT_EQ(storage::loadDataAs<storage::History>("historyData"), history);
  EXPECT_FALSE(storage::loadDataAs<core::AllGameData>("historyData")) << "the caller checks the type";
}

TEST_F(SavedFiles, TheFileIsNamedAfterItsKeyInTheDataFolder) {
  EXPECT_FALSE(StorageHandler::existFile("allGameData1"));
  StorageHandler::saveData(sampleGame(), "allGameData1");
  // The path is put together by hand here, so a change of folder, extension or naming, which would
  // leave existing saves unfound, fails the test.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "allGameData1.bin"));
  EXPECT_TRUE(StorageHandler::existFile("allGameData1"));
  EXPECT_FALSE(StorageHandler::existFile("allGameData2"));
  StorageHandler::deleteFile("allGameData1");
  EXPECT_FALSE(StorageHandler::existFile("allGameData1"));
  StorageHandler::deleteFile("allGameData1");  // a missing file: nothing happens
  EXPECT_FALSE(StorageHandler::loadData("allGameData1"));
  EXPECT_TRUE(platform::log::recentLines().empty()) << "a missing file is not worth a line";
}

TEST_F(SavedFiles, ASaveThatFailsBeforeItsRenameKeepsThePreviousFile) {
  auto before = sampleGame(2);
  ASSERT_TRUE(StorageHandler::saveData(before, "allGameData1"));
  // The writer's temporary file cannot be created: a folder stands in its place.
  std::filesystem::create_directory(folder / ("allGameData1.bin.tmp" + std::to_string(::getpid())));
  auto after = sampleGame(9);
  after.level = 3;
  EXPECT_FALSE(StorageHandler::saveData(after, "allGameData1"));
  EXPECT_TRUE(platform::log::contains("allGameData1.bin not written; the previous one is kept"));
  auto loaded = storage::loadDataAs<core::AllGameData>("allGameData1");
  ASSERT_TRUE(loaded);
  expectSameGame(*loaded, before);
}

TEST_F(SavedFiles, ASaveClearsTheTemporaryFilesOfWritesThatWereKilled) {
  auto touch = [&](const std::string& name) { std::ofstream(folder / name) << "half"; };
  touch("allGameData1.bin.tmp999999999");                         // no such process
  touch("allGameData1.bin.tmp" + std::to_string(::getppid()));    // alive: its write may go on
  touch("allGameData2.bin.tmp999999999");                         // another file's
  // The save of one key clears up for that key only, going by the process number in the name. The
  // half file of the dead process goes, the living parent's stays, and so does the one for
  // allGameData2, although its process is gone as well.
  ASSERT_TRUE(StorageHandler::saveData(sampleGame(), "allGameData1"));
  EXPECT_FALSE(std::filesystem::exists(folder / "allGameData1.bin.tmp999999999"));
  EXPECT_TRUE(std::filesystem::exists(folder / ("allGameData1.bin.tmp" + std::to_string(::getppid()))));
  EXPECT_TRUE(std::filesystem::exists(folder / "allGameData2.bin.tmp999999999"));
}

// A field of a record node by its name, as the record lists its fields.
Node& field(Node& record, std::string_view name) {
  // The names stand in the order in which the codec writes the fields. A field added to or moved
  // in a record has to be changed here too, or the damage lands on a neighbour.
  static const std::map<std::string, std::vector<std::string_view>> fields{
      {"AllGameData", {"player", "threeDim", "whiteView", "inizio", "changingScreen", "promoteChoice",
                       "boardButtonsChoice", "settingsView", "editMode", "checksToCheck", "matchFinished", "matchDraw",
                       "isMatchAltered", "fiftyCounter", "startingChessboard", "playerMoves", "startOfTurn",
                       "whiteHourGlass", "blackHourGlass", "initialDuration", "startpos", "moves", "redoMoves",
                       "deadPawnsCount", "board", "cellCheck", "extraFeatures", "level"}},
      {"MoveInfo", {"move", "ID1", "ID2", "promozione", "enPassant", "cattura", "cattEnPass", "ID3", "previousFiftyCount"}},
      {"ExtraFeatures", {"isCpuPlaying", "userColor", "cpuColor", "whiteFirst", "chess960", "timedGame", "timing"}},
  };
  const auto& names = fields.at(record[0].get<std::string>());
  // The type name and the version come first, so fields begin at 2: "level", the last of 28, is
  // element 29. The name must be in the list, as an unknown one gives the index just past the last
  // field.
  return record[2 + static_cast<size_t>(std::ranges::find(names, name) - names.begin())];
}

// A file the decoder refuses: made from the sample match's node, changed by `damage`.
struct Damage {
  // Also becomes part of the test's name, so letters and digits only, and no two alike.
  const char* name;
  std::function<void(Node&)> damage;
  const char* reason;  // part of the log line
};
// GoogleTest finds this by the argument's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedSavedMatch : public SavedFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSavedMatch, ReadsAsMissingAndIsLoggedWithItsReason) {
  Node node = storage::codec::encode(sampleGame());
  GetParam().damage(node);
  // The tree is encoded after the damage, so the CBOR stays well-formed and it is the checks on
  // the records that have to catch the fault.
  writeBytes("allGameData1", storage::cbor::encode(node));
  EXPECT_FALSE(StorageHandler::loadData("allGameData1"));
  EXPECT_TRUE(platform::log::contains("allGameData1.bin")) << "the name";
  EXPECT_TRUE(platform::log::contains(GetParam().reason)) << "the reason: " << GetParam().reason;
}

// Each case changes one thing and expects a piece of its message. BoardOfSeven shortens column 7
// to 7 squares; ExtraField makes 29 fields of 28; IntTooBig writes 2^40, beyond an int;
// MissingField drops the last element, which is why the message names level. HistoryOfMoves copies
// a move out of the node before the whole node is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSavedMatch,
    ::testing::Values(
        Damage{"BoardCode13", [](Node& n) { field(n, "board")[3][4] = 13; }, "board: a code outside the piece codes"},
        Damage{"NegativeCode", [](Node& n) { field(n, "startingChessboard")[0][0] = -1; }, "startingChessboard: a code outside"},
        Damage{"MoveOffBoard", [](Node& n) { field(field(n, "moves")[1], "move") = "e7e9q"; }, "moves[1].move: not four or five"},
        Damage{"BadPromotion", [](Node& n) { field(field(n, "redoMoves")[0], "move") = "g1f3k"; }, "redoMoves[0].move"},
        Damage{"ShortMove", [](Node& n) { field(field(n, "moves")[0], "move") = "e2"; }, "moves[0].move"},
        Damage{"LevelZero", [](Node& n) { field(n, "level") = 0; }, "level: outside 1..20"},
        Damage{"Level21", [](Node& n) { field(n, "level") = 21; }, "level: outside 1..20"},
        Damage{"LevelAsText", [](Node& n) { field(n, "level") = "x"; }, "read as missing: level: not an integer"},
        Damage{"NegativeClock", [](Node& n) { field(n, "blackHourGlass") = -10; }, "blackHourGlass: negative"},
        Damage{"BoardOfSeven", [](Node& n) { field(n, "board")[7].erase(7); }, "board[7]: 7 elements, not 8"},
        Damage{"NineColumns", [](Node& n) { field(n, "board").push_back(field(n, "board")[0]); }, "board: 9 elements, not 8"},
        Damage{"DeadPawnsRow", [](Node& n) { field(n, "deadPawnsCount")[1].push_back(0); }, "deadPawnsCount[1]: 6 elements"},
        Damage{"OnePlayerMove", [](Node& n) { field(n, "playerMoves").erase(1); }, "playerMoves: 1 elements, not 2"},
        Damage{"CheckOffBoard", [](Node& n) { field(n, "cellCheck") = Node::array({8, 0}); }, "cellCheck: off the board"},
        Damage{"CheckNotAPair", [](Node& n) { field(n, "cellCheck") = Node::array({1}); }, "cellCheck: not a pair"},
        Damage{"UnknownTiming", [](Node& n) { field(field(n, "extraFeatures"), "timing") = 3; }, "extraFeatures.timing"},
        Damage{"IntTooBig", [](Node& n) { field(n, "fiftyCounter") = int64_t{1} << 40; }, "fiftyCounter: 1099511627776 out of range"},
        Damage{"BoolAsInt", [](Node& n) { field(n, "player") = 1; }, "player: not a bool"},
        Damage{"TextAsInt", [](Node& n) { field(n, "startpos") = 7; }, "startpos: not a string"},
        Damage{"MissingField", [](Node& n) { n.erase(n.size() - 1); }, "level: missing"},
        Damage{"ExtraField", [](Node& n) { n.push_back(0); }, "29 fields, this version has 28"},
        Damage{"TicksAsText", [](Node& n) { field(n, "inizio") = "now"; }, "inizio: not an integer"},
        Damage{"NewerVersion", [](Node& n) { n[1] = 2; }, "AllGameData format version 2, this build reads 1"},
        Damage{"NestedVersion", [](Node& n) { field(n, "extraFeatures")[1] = 0; }, "extraFeatures: ExtraFeatures format version 0"},
        Damage{"NoVersion", [](Node& n) { n[1] = "one"; }, "without a format version"},
        Damage{"WrongNestedType", [](Node& n) { field(n, "moves")[0][0] = "OneRecord"; }, "a OneRecord record, expected MoveInfo"},
        Damage{"OtherRootType", [](Node& n) { n[0] = "Settings"; }, "a Settings record at the root"},
        Damage{"RootInt", [](Node& n) { n = 5; }, "neither a saved match nor a history"},
        Damage{"HistoryOfMoves", [](Node& n) { n = Node::array({field(n, "moves")[0]}); }, "[0]: a MoveInfo record, expected OneRecord"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedFiles, EveryTruncationOfASavedMatchReadsAsMissing) {
  auto whole = storage::encodeStoredObject(sampleGame(5));
  // Each cut, from 0 bytes to one short of the whole, must give an error and no object, never a
  // match with parts missing.
  for (size_t length = 0; length < whole.size(); ++length) {
    auto decoded = storage::decodeStoredObject(std::span(whole).first(length));
    ASSERT_FALSE(decoded.object) << "cut at " << length;
    ASSERT_FALSE(decoded.error.empty());
  }
  // Without this the loop would also pass for a sample that never decodes.
  ASSERT_TRUE(storage::decodeStoredObject(whole).object);
  // 0 is a complete CBOR value in itself, so only the rule that nothing follows the root refuses
  // it.
  whole.push_back(0);
  EXPECT_FALSE(storage::decodeStoredObject(whole).object) << "a byte after the root";
}

TEST_F(SavedFiles, LengthsAndDepthsThatCannotBeTrueAreRefusedBeforeReading) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // A reader that calls itself for each level could run out of stack here; the limit of 32 stops
  // it long before the 100,000th.
  std::vector<uint8_t> deep(100'000, 0x81);  // arrays of one, nested far beyond any record
  deep.push_back(0x00);
  // Strings of open length, each the first piece of the one before: never well formed.
  const std::vector<uint8_t> deepBytes(100'000, 0x5f), deepText(100'000, 0x7f);
  std::vector<uint8_t> deepInRow = {0x81, 0x86, 0x69, 'O', 'n', 'e', 'R', 'e', 'c', 'o', 'r', 'd', 0x01};
  // The first argument is the new total size: the 13 bytes of the row's beginning and 100,000
  // more. The row starts as a good one does, so the fault is met inside it, where the date should
  // be.
  deepInRow.resize(deepInRow.size() + deepBytes.size(), 0x5f);
  // The bytes left are counted after the head byte alone: in the first case 10 bytes less 1 leave
  // 9, the eight of the length among them; in the third, 2 follow 0x85. The count of 2^63 is one
  // more than a signed 64-bit number holds.
  const Case cases[] = {
      {"array of 2^40", {0x9b, 0, 0, 1, 0, 0, 0, 0, 0, 0x00}, "a length of 1099511627776 with at most 9 bytes left"},
      {"map of 2^63", {0xbb, 0x80, 0, 0, 0, 0, 0, 0, 0}, "a length of 9223372036854775808"},
      {"inner array longer than the rest", {0x82, 0x00, 0x85, 0x01, 0x02}, "a length of 5 with at most 2 bytes left"},
      {"string of 2^32", {0x7a, 0xff, 0xff, 0xff, 0xff, 'a'}, "damaged"},
      {"deep nesting", deep, "nested deeper than 32"},
      {"byte strings of open length nested", deepBytes, "a piece of a string of open length that is not a string of its kind"},
      {"text of open length nested", deepText, "byte 1: a piece of a string of open length"},
      {"nested strings in a row", deepInRow, "a piece of a string of open length"},
      {"garbage", {0xff, 0xfe, 0x13, 0x37}, "damaged"},
      {"empty", {}, "damaged"},
  };
  for (const auto& c : cases) {
    writeBytes("historyData", c.bytes);
    // Several cases share a reason such as "damaged", so a line from the case before must not
    // satisfy this one.
    platform::log::clearRecent();
    EXPECT_FALSE(StorageHandler::loadData("historyData")) << c.name;
    EXPECT_TRUE(platform::log::contains(c.reason)) << c.name << ": " << ::testing::PrintToString(platform::log::recentLines());
  }
}

TEST_F(SavedFiles, AHistoryWithOneStrangeRowIsNoHistory) {
  Node rows = storage::codec::encode(storage::History{{}, {}});
  // Element 5 of a row is its result, a byte, and 256 is one too many. Loading is strict and gives
  // up the whole history; logging a match is the path that keeps the other rows.
  rows[1][5] = 256;
  writeBytes("historyData", storage::cbor::encode(rows));
  EXPECT_FALSE(StorageHandler::loadData("historyData"));
  EXPECT_TRUE(platform::log::contains("historyData.bin read as missing: [1].risultato: 256 out of range"));
}

// Rows are read without the tree when they are in the writer's form; every tick count at the edges
// of each integer width, and rows in longer forms than the writer's, read as the tree reads them.
TEST_F(SavedFiles, HistoryRowsReadAsTheGeneralDecoderReadsThem) {
  // The edges lie where CBOR goes over to a longer number: 23 fits in the head byte and 24 takes
  // one more. A negative number n is stored as -1 - n, so its edges lie one further out: -24 is
  // short and -25 is longer.
  const int64_t edges[] = {std::numeric_limits<int64_t>::min(), -4294967297, -4294967296, -65537, -65536, -257, -256,
                           -25, -24, -1, 0, 23, 24, 255, 256, 65535, 65536, 4294967295, 4294967296,
                           std::numeric_limits<int64_t>::max()};
  storage::History history;
  for (int64_t t : edges) history.push_back({platform::DateTime::fromTicks(t), platform::TimeSpan::fromTicks(~t), 255, 0});  // ~t is -t - 1 without overflow
  auto bytes = storage::encodeStoredObject(history);
  auto decoded = storage::decodeStoredObject(bytes);
  ASSERT_TRUE(decoded.object);
  EXPECT_EQ(std::get<storage::History>(*decoded.object), history);
  // The version as a one-byte integer after its head (0x18 0x01), and a row count in two bytes.
  const std::vector<uint8_t> longer = {0x99, 0x00, 0x01, 0x86, 0x69, 'O', 'n', 'e', 'R', 'e', 'c', 'o', 'r', 'd',
                                       0x18, 0x01, 0x19, 0x01, 0x00, 0x20, 0x18, 0x07, 0x02};
  decoded = storage::decodeStoredObject(longer);
  ASSERT_TRUE(decoded.object) << decoded.error;
  // 256 is 0x19 0x01 0x00, -1 is 0x20, and the level 7 is spelled 0x18 0x07, a byte longer than
  // needed; all have to give the plain values.
  EXPECT_EQ(std::get<storage::History>(*decoded.object),
            (storage::History{{platform::DateTime::fromTicks(256), platform::TimeSpan::fromTicks(-1), 7, 2}}));
}

TEST_F(SavedFiles, AppendingToAnArrayGivesTheArrayOneLonger) {
  // Across every width of the count: in the first byte, then in 1, 2 and 4 bytes after it.
  for (size_t n : {0u, 1u, 22u, 23u, 24u, 254u, 255u, 256u, 65534u, 65535u, 65536u}) {
    Node shorter = Node::array();
    for (size_t i = 0; i < n; ++i) shorter.push_back(static_cast<int>(i % 300));
    Node longer = shorter;
    longer.push_back("last");
    // Both arguments are encoded bytes. From 23 to 24 elements the head 0x97 becomes 0x98 0x18,
    // and from 255 to 256 the head 0x98 0xff becomes 0x99 0x01 0x00, so the elements move one byte
    // along.
    auto appended = storage::cbor::appendToArray(storage::cbor::encode(shorter), storage::cbor::encode(Node("last")));
    ASSERT_TRUE(appended) << n;
    EXPECT_EQ(*appended, storage::cbor::encode(longer)) << n;
  }
  // Refused are a value that is not an array and an array of open length, which has no count to
  // raise.
  EXPECT_FALSE(storage::cbor::appendToArray(storage::cbor::encode(Node::object()), std::vector<uint8_t>{0}));
  EXPECT_FALSE(storage::cbor::appendToArray(std::vector<uint8_t>{0x9f, 0xff}, std::vector<uint8_t>{0})) << "indefinite";
}

}  // namespace
}  // namespace storage_tests
