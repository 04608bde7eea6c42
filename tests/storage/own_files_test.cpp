// The data folder's files are the game's own: a link, a device, a FIFO or a folder in place of one
// is left alone and the write refused; a name that would leave the folder is refused; a file that
// cannot be read is kept as .damaged before a save replaces it, and a history keeps every row that
// can be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data_folder_fixture.h"
#include "sample_game.h"
#include "storage/game_data_codec.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"
#include "support/obstacles.h"

namespace storage_tests {
namespace {

namespace fs = std::filesystem;
using storage::StorageHandler;
using Node = storage::cbor::Node;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives no bytes, just like an empty one, so a match with an empty
// expectation does not prove that the file exists; the folder listings do.
Bytes bytesIn(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A directory is listed in no fixed order, so the names are sorted to compare with a written-out
// list. They are gathered first, so callers can remove files while looping over the result.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::ranges::sort(names);
  return names;
}

// Each row depends on its index alone, so historyOf(2) is the start of historyOf(3) and a partly
// kept history compares with a shorter one. Row 412, damaged below, has 712 s, level 13 and result
// 1.
storage::History historyOf(int rows) {
  storage::History history;
  for (int i = 0; i < rows; ++i)
    history.push_back({platform::DateTime::fromTicks(638'000'000'000'000'000 + i * 600'000'000LL),
                       platform::TimeSpan::fromSeconds(300 + i), static_cast<uint8_t>(1 + i % 20),
                       static_cast<uint8_t>(i % 3)});
  return history;
}

// The data folder sits two levels down, so that a name climbing out of it stays in the test's folder.
class OwnFiles : public DataFolderTest {
 protected:
  // Both path members are set before this body runs, although they stand further down. From here
  // on storage calls work in `data`.
  OwnFiles() {
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    platform::folders::setData(data);
  }
  // Goes past StorageHandler, so any bytes can stand under one of the game's file names.
  void put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(data / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  const fs::path data = folder / "a" / "b" / "data";
  const fs::path elsewhere = folder / "elsewhere";
};

// The three files the game writes in the data folder, each by its own writer.
struct Writer {
  const char* name;
  std::function<bool()> write;
};
// Each entry returns whether its file was written. The logged match has to be one that counts;
// otherwise a refusal could come from the match and not from what stands at the path.
const Writer kWriters[] = {
    {"allGameData1", [] { return StorageHandler::saveData(sampleGame(), "allGameData1"); }},
    {"allGameData2", [] { return StorageHandler::saveData(sampleGame(), "allGameData2"); }},
    {"historyData", [] { return storage::logFinishedMatch(againstComputer(4, core::nero, false)); }},
};

TEST_F(OwnFiles, WhatStandsInPlaceOfAFileIsLeftAloneAndTheWriteRefused) {
  for (const auto& writer : kWriters)
    for (const auto& obstacle : testing_support::obstacles()) {
      SCOPED_TRACE(std::string(writer.name) + ", " + obstacle.name);
      const fs::path at = data / (std::string(writer.name) + ".bin");
      for (const auto& f : {data, elsewhere}) {
        fs::remove_all(f);
        fs::create_directories(f);
      }
      if (!obstacle.make(at, elsewhere)) {
        ADD_FAILURE() << "cannot make it here";
        continue;
      }
      // Taken before the first storage call: the write, the two reads and the delete below must
      // all leave this description as it is.
      const std::string before = testing_support::describe(at, elsewhere);
      platform::log::clearRecent();

      EXPECT_FALSE(writer.write());
      EXPECT_TRUE(platform::log::contains("Not written: " + at.string() + " is " + obstacle.kind))
          << ::testing::PrintToString(platform::log::recentLines());
      // To the readers such a path counts as no file at all, even though something stands there;
      // the delete passes it by too.
      EXPECT_FALSE(StorageHandler::existFile(writer.name));
      EXPECT_FALSE(StorageHandler::loadData(writer.name));
      StorageHandler::deleteFile(writer.name);
      EXPECT_EQ(testing_support::describe(at, elsewhere), before);
      EXPECT_EQ(entriesOf(data), std::vector<std::string>{at.filename().string()}) << "no copy, no temporary file";
    }
}

TEST_F(OwnFiles, NamesThatWouldLeaveTheFolderAreRefused) {
  // Where "../../x" leads from the data folder, with a saved match in it.
  const fs::path outside = folder / "a" / "x.bin";
  // A save that would decode if it were reached, so the failed loads below come from the name and
  // not from the contents.
  const Bytes match = storage::encodeStoredObject(sampleGame());
  // The form of a name decides, not where it leads: "../b/data/x" ends up in the data folder again
  // and is refused all the same. The name with a zero byte is given its length of 3, since without
  // it the string would end at "x", a plain name.
  const std::string names[] = {"../../x", "../b/data/x", "..", ".", "", "saves/x", (folder / "abs").string(),
                               "a..b", "x y", "n\xc3\xa4me", "x\\y", std::string("x\0y", 3), "x\n"};
  for (const auto& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    std::ofstream(outside, std::ios::binary).write(reinterpret_cast<const char*>(match.data()), std::streamsize(match.size()));
    platform::log::clearRecent();
    // Two moves against the three in the outside file, so a save that landed there would change
    // its bytes.
    EXPECT_FALSE(StorageHandler::saveData(sampleGame(2), name));
    EXPECT_TRUE(platform::log::contains("the name is refused"));
    EXPECT_FALSE(StorageHandler::existFile(name));
    EXPECT_FALSE(StorageHandler::loadData(name));
    StorageHandler::deleteFile(name);
    EXPECT_EQ(bytesIn(outside), match);
    EXPECT_TRUE(entriesOf(data).empty());
    std::vector<std::string> everything;
    for (const auto& e : fs::recursive_directory_iterator(folder)) everything.push_back(e.path().lexically_relative(folder).string());
    std::ranges::sort(everything);
    EXPECT_EQ(everything, (std::vector<std::string>{"a", "a/b", "a/b/data", "a/x.bin", "elsewhere"}));
  }
  // The names the game uses, and others of the same plain kind, are fine.
  for (const char* name : {"allGameData1", "allGameData2", "historyData", "my-save_2.v1"})
    EXPECT_TRUE(StorageHandler::saveData(sampleGame(), name)) << name;
}

TEST_F(OwnFiles, AFileThatCannotBeReadIsKeptOnceBeforeASaveReplacesIt) {
  Node newer = storage::codec::encode(sampleGame());
  // Element 1 of a record is its format version; the build reads version 1.
  newer[1] = 2;
  const Bytes game = storage::encodeStoredObject(sampleGame());
  const Bytes threeRows = storage::encodeStoredObject(historyOf(3));
  struct Case {
    const char* what;
    const char* file;
    Bytes bytes;
    size_t rowsKept;  // of a history
  } cases[] = {
      {"garbage", "allGameData1", {0xff, 0xfe, 0x13, 0x37}, 0},
      {"an empty file", "allGameData2", {}, 0},
      {"a save cut short", "allGameData1", Bytes(game.begin(), game.begin() + long(game.size() / 2)), 0},
      {"a newer version", "allGameData2", storage::cbor::encode(newer), 0},
      {"a history in place of a save", "allGameData1", threeRows, 0},
      {"garbage", "historyData", {0x13, 0x37}, 0},
      {"a save in place of the history", "historyData", game, 0},
      {"a history cut inside its last row", "historyData", Bytes(threeRows.begin(), threeRows.end() - 3), 2},
  };
  const auto write = [](const std::string& file) {
    if (file == "historyData") return storage::logFinishedMatch(againstComputer(4, core::nero, false));
    return StorageHandler::saveData(sampleGame(), file);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    for (const auto& name : entriesOf(data)) fs::remove(data / name);
    put(c.file, c.bytes);
    const fs::path kept = data / (std::string(c.file) + ".bin.damaged");
    platform::log::clearRecent();
    ASSERT_TRUE(write(c.file));
    EXPECT_EQ(bytesIn(kept), c.bytes);
    EXPECT_TRUE(platform::log::contains("kept as " + kept.string()));
    if (std::string(c.file) == "historyData") {
      // The cut history loses its last 3 bytes and with them row 2, so rows 0, 1 and the new one
      // are expected. The other history cases keep none, leaving only the new row.
      auto rows = historyOf(int(c.rowsKept));
      rows.push_back(storage::recordOf(againstComputer(4, core::nero, false)));
      EXPECT_EQ(storage::readHistory(), rows);
    } else {
      EXPECT_TRUE(storage::loadDataAs<core::AllGameData>(c.file));
    }
    // Kept once: a file that reads is replaced without a copy; a file damaged again gets its own.
    ASSERT_TRUE(write(c.file));
    EXPECT_EQ(entriesOf(data), (std::vector<std::string>{std::string(c.file) + ".bin", std::string(c.file) + ".bin.damaged"}));
    put(c.file, {0x00});
    ASSERT_TRUE(write(c.file));
    EXPECT_EQ(bytesIn(kept), c.bytes);
    EXPECT_EQ(bytesIn(data / (std::string(c.file) + ".bin.damaged.2")), Bytes{0x00});
  }
  // With no name left to keep it under, a damaged file is not written over at all.
  for (const auto& name : entriesOf(data)) fs::remove(data / name);
  put("allGameData1", {0xff});
  // Uses up all hundred names, from .damaged, which counts as number 1, to .damaged.100.
  for (int n = 1; n <= 100; ++n) std::ofstream(data / ("allGameData1.bin.damaged" + (n == 1 ? "" : "." + std::to_string(n))));
  EXPECT_FALSE(StorageHandler::saveData(sampleGame(), "allGameData1"));
  EXPECT_EQ(bytesIn(data / "allGameData1.bin"), Bytes{0xff});
  EXPECT_TRUE(platform::log::contains("could not be kept aside, so it is not written over"));
}

// Where row `index` of an encoded history starts: rows are found by their type name.
size_t rowStart(const Bytes& bytes, size_t index) {
  // The heads of an array of six and of a text of nine characters, then the name itself. A row
  // with a PGN file name has seven elements and would not be found. Each search after the first
  // starts one byte past the last hit, and the row asked for must exist.
  const Bytes start = {0x86, 0x69, 'O', 'n', 'e', 'R', 'e', 'c', 'o', 'r', 'd'};
  auto at = bytes.begin();
  for (size_t i = 0; i <= index; ++i) at = std::search(i == 0 ? at : at + 1, bytes.end(), start.begin(), start.end());
  return size_t(at - bytes.begin());
}

TEST_F(OwnFiles, AHistoryWithOneBadRowKeepsAllTheOthers) {
  const auto rows = historyOf(1000);
  const Node tree = storage::codec::encode(rows);
  const Bytes whole = storage::cbor::encode(tree);
  // Damage to a copy of the tree: the bytes stay well-formed CBOR and only the content of row 412
  // is wrong.
  auto inTree = [&](auto damage) {
    Node n = tree;
    damage(n[412]);
    return storage::cbor::encode(n);
  };
  // Damage to the bytes themselves, so a reader can lose its place and still has to find where row
  // 413 starts.
  auto inBytes = [&](auto damage) {
    Bytes b = whole;
    damage(b, rowStart(b, 412));
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    // Index of the one row expected to be lost. In the byte cases, 0x87 announces seven elements
    // where six follow, so a plain reading would take in row 413; offset 11 is the version, after
    // two heads and nine letters; and 32 bytes are exactly row 412, whose date and duration of
    // 7,120,000,000 ticks take 9 bytes each.
    size_t bad;
  } cases[] = {
      {"a result beyond a byte", inTree([](Node& row) { row[5] = 256; }), 412},
      {"a record of another type", inTree([](Node& row) { row[0] = "MoveInfo"; }), 412},
      {"a field missing", inTree([](Node& row) { row.erase(5); }), 412},
      {"a text for a row", inTree([](Node& row) { row = "x"; }), 412},
      {"a row of seven", inBytes([](Bytes& b, size_t at) { b[at] = 0x87; }), 412},
      {"a byte lost", inBytes([](Bytes& b, size_t at) { b.erase(b.begin() + long(at) + 11); }), 412},
      {"a row overwritten", inBytes([](Bytes& b, size_t at) { std::fill_n(b.begin() + long(at), 32, 0xff); }), 412},
      {"the last row cut short", Bytes(whole.begin(), whole.end() - 4), 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : entriesOf(data)) fs::remove(data / name);
    put("historyData", c.bytes);
    platform::log::clearRecent();
    ASSERT_TRUE(storage::logFinishedMatch(againstComputer(4, core::nero, false)));
    auto expected = rows;
    expected.erase(expected.begin() + long(c.bad));
    expected.push_back(storage::recordOf(againstComputer(4, core::nero, false)));
    EXPECT_EQ(storage::readHistory(), expected);
    EXPECT_TRUE(platform::log::contains("historyData.bin: row [" + std::to_string(c.bad) + "] left out"))
        << ::testing::PrintToString(platform::log::recentLines());
    EXPECT_EQ(bytesIn(data / "historyData.bin.damaged"), c.bytes);
  }
}

}  // namespace
}  // namespace storage_tests
