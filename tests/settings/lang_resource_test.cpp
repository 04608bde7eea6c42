// The shipped "lang" resource: three blocks with the same keys, a text for every key the code
// looks up, and nothing that breaks the texts the code builds from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "settings/lang.h"

namespace settings {
namespace {

// Keys the game's code passes to getString (labels localised by object name are checked through
// the parity of the blocks). A screen that looks up a new key in code adds it here.
const std::vector<std::string> programKeys{
    // game messages
    "loadingStr", "compliments1Str", "compliments2Str", "biancoScaccoStr", "neroScaccoStr", "biancoStalloStr",
    "neroStalloStr", "stalloStr", "biancoVintoStr", "neroVintoStr", "haiVintoStr", "haiPersoStr", "pattaStr",
    "repetitionStr", "noMaterialStr", "fiftyRuleStr", "biancoTempoStr", "neroTempoStr",
    // game-screen controls
    "whiteViewStr", "blackViewStr", "confermaQuitStr", "confermaNewGameStr", "confermaEndQuitStr",
    "confermaEditCloseStr", "eyeOnStr", "eyeOffStr",
    // connection screen
    "initializingStr", "waitingStr", "searchingStr", "tryingConnectStr", "connectStr", "deviceNameStr",
    // history
    "levelStr", "wonStr", "lostStr", "stalemateStr", "noDataStr", "destroyStr",
    // menus and consent form
    "personalData1Tx", "personalData2Tx", "inciteStr", "advancedStr", "basicStr", "loadStr", "noDataSavedStr",
    "urlPrivacy", "urlTerms"};

// Texts that the code follows directly with a number or a name.
const std::vector<std::string> followedByText{"levelStr", "inciteStr", "tryingConnectStr"};

struct Entry {
  std::string key;
  std::string text;
};

// Every entry of every block in document order, read independently of Lang so that duplicates show.
std::map<std::string, std::vector<Entry>> readShippedBlocks() {
  const std::optional<std::string> text = platform::resources::loadText("lang");
  if (!text) {
    ADD_FAILURE() << "assets/lang.xml is missing";
    return {};
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(
      text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) {
    ADD_FAILURE() << "assets/lang.xml: " << parsed.description() << " at offset " << parsed.offset;
    return {};
  }
  std::map<std::string, std::vector<Entry>> blocks;
  for (const std::string& block : Lang::langs) {
    const pugi::xml_node node = document.document_element().child(block.c_str());
    if (!node) {
      ADD_FAILURE() << "no block " << block;
      continue;
    }
    auto& entries = blocks[block];
    for (const pugi::xml_node& element : node.children())
      if (element.type() == pugi::node_element)
        entries.push_back({element.attribute("name").value(), element.child_value()});
  }
  return blocks;
}

bool isValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    i += length;
  }
  return true;
}

class ShippedLang : public ::testing::Test {
 protected:
  void SetUp() override { platform::log::setEcho(false); }
};

TEST_F(ShippedLang, EveryBlockHasTheSameKeysOnceEachAndAText) {
  const auto blocks = readShippedBlocks();
  ASSERT_EQ(blocks.size(), Lang::langs.size());
  const auto keysOf = [](const std::vector<Entry>& entries) {
    std::set<std::string> keys;
    for (const Entry& e : entries) keys.insert(e.key);
    return keys;
  };
  const std::set<std::string> reference = keysOf(blocks.at("english"));
  for (const auto& [block, entries] : blocks) {
    std::map<std::string, int> seen;
    for (const Entry& e : entries) {
      EXPECT_FALSE(e.key.empty()) << block << " has an entry without a name";
      EXPECT_EQ(++seen[e.key], 1) << block << " repeats " << e.key;
      EXPECT_FALSE(e.text.empty()) << block << " has no text for " << e.key;
    }
    EXPECT_EQ(keysOf(entries), reference) << block << " differs from english";
    for (const std::string& key : programKeys) EXPECT_EQ(seen.count(key), 1u) << block << " lacks " << key;
  }
}

TEST_F(ShippedLang, TextsFollowedByANumberOrNameEndWithASpace) {
  for (const auto& [block, entries] : readShippedBlocks()) {
    for (const Entry& e : entries) {
      if (std::ranges::find(followedByText, e.key) != followedByText.end()) {
        EXPECT_TRUE(e.text.ends_with(' ')) << block << ": " << e.key;
      }
    }
  }
}

TEST_F(ShippedLang, LinksAreHttpsAddressesOfTheGame) {
  for (const auto& [block, entries] : readShippedBlocks()) {
    for (const Entry& e : entries) {
      if (e.key == "urlPrivacy" || e.key == "urlTerms") {
        EXPECT_THAT(e.text, ::testing::StartsWith("https://quorvath.example/")) << block;
      }
    }
  }
}

TEST_F(ShippedLang, IsUtf8AndEveryBlockLoadsWithoutAnError) {
  const std::optional<std::string> text = platform::resources::loadText("lang");
  ASSERT_TRUE(text);
  EXPECT_TRUE(isValidUtf8(*text));
  Lang::resetForTests([] { return 10; });
  for (const std::string& block : Lang::langs) {
    platform::log::clearRecent();
    Lang::setLanguage(block);
    EXPECT_EQ(Lang::Strings().size(), readShippedBlocks().at(block).size()) << block;
    EXPECT_TRUE(platform::log::recentLines().empty()) << block;
  }
}

}  // namespace
}  // namespace settings
