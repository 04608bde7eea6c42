// Lang: the language choice at first use, the table built from the resource, and its failures.
#include "settings/lang.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/widgets.h"
#include "settings/preference_keys.h"

namespace settings {
namespace {

// Codes of the device language. The first three are the accepted ones; french lies outside them
// and serves to test the fallback.
constexpr int italian = 21, english = 10, german = 15, french = 14;

// One marker text per block, so a test can tell which block is loaded.
constexpr const char* threeBlocks = R"(<?xml version="1.0" encoding="UTF-8"?>
<lang>
  <italiano><s name="hello">Ciao</s><s name="onlyItalian">Solo qui</s></italiano>
  <english><s name="hello">Hello</s></english>
  <deutsch><s name="hello">Hallo</s></deutsch>
</lang>)";

// Each test starts with empty preferences, an empty log and the three marker blocks, but Lang's
// own state carries over. A test therefore calls start or serve before it reads a text.
class LangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    // A line logged by an earlier test could otherwise satisfy a contains check or spoil a check
    // that nothing was logged.
    platform::log::clearRecent();
    platform::prefs::reset();
    platform::resources::overrideText("lang", threeBlocks);
  }
  void TearDown() override { platform::resources::clearOverrides(); }

  // A fresh process on a device with this system language.
  static void start(int systemLanguage) {
    // The code is captured by value, so the callable stays valid after start returns. The
    // preferences are left alone, so a second start within one test acts as a restart that finds
    // the earlier choice.
    Lang::resetForTests([systemLanguage] { return systemLanguage; });
    Lang::ensureInitialized();
  }

  // Unlike start, this makes no call to ensureInitialized: the tests that use it rely on the
  // english block being loaded by the time the first getString answers.
  static void serve(const char* document) {
    platform::resources::overrideText("lang", document);
    Lang::resetForTests([] { return english; });
  }
};

TEST_F(LangTest, FirstStartOnAGermanDeviceLoadsGerman) {
  start(german);
  EXPECT_EQ(prefkey::readInt(prefkey::sysLang), german);
  EXPECT_EQ(prefkey::readInt(prefkey::langChosen), german);
  EXPECT_EQ(Lang::myLangIndex(), 2);
  EXPECT_EQ(Lang::language(), "deutsch");
  EXPECT_EQ(Lang::getString("hello"), "Hallo");
}

TEST_F(LangTest, FirstStartOnAFrenchDeviceFallsBackToEnglish) {
  start(french);
  // The fallback is what gets stored: both keys hold 10, and the device's own 14 is not kept.
  EXPECT_EQ(prefkey::readInt(prefkey::sysLang), english);
  EXPECT_EQ(prefkey::readInt(prefkey::langChosen), english);
  EXPECT_EQ(Lang::myLangIndex(), 1);
  EXPECT_EQ(Lang::getString("hello"), "Hello");
}

// An Italian user picks English on the settings screen, restarts, and later moves the device to German.
TEST_F(LangTest, UserChoiceSurvivesRestartsUntilTheSystemLanguageChanges) {
  start(italian);
  EXPECT_EQ(Lang::language(), "italiano");
  EXPECT_EQ(Lang::getString("hello"), "Ciao");

  // What the settings screen's language arrow does.
  Lang::myLangIndex() = 1;
  // The accessors return references, so these assignments change Lang's own state. The texts
  // follow with setLanguage, and the restart below has only the preferences to go by.
  Lang::language() = Lang::langs[1];
  Lang::setLanguage(Lang::language());
  // langs and acceptedLang share their indexes: entry 1 is "english" in the one and 10 in the
  // other.
  prefkey::write(prefkey::langChosen, Lang::acceptedLang[1]);
  EXPECT_EQ(Lang::getString("hello"), "Hello");

  // The stored system code 21 equals the device's, so the user's 10 is kept.
  start(italian);
  EXPECT_EQ(prefkey::readInt(prefkey::sysLang), italian);
  EXPECT_EQ(prefkey::readInt(prefkey::langChosen), english);
  EXPECT_EQ(Lang::myLangIndex(), 1);
  EXPECT_EQ(Lang::getString("hello"), "Hello");

  // Now 15 differs from the stored 21, which counts as a new device language: both keys become 15
  // and the user's English is overwritten.
  start(german);
  EXPECT_EQ(prefkey::readInt(prefkey::sysLang), german);
  EXPECT_EQ(prefkey::readInt(prefkey::langChosen), german);
  EXPECT_EQ(Lang::getString("hello"), "Hallo");
}

// A stored choice that is none of the three (damaged store) gives English, not a bad index.
TEST_F(LangTest, StoredChoiceOutsideTheAcceptedCodesGivesEnglish) {
  // The stored system code must match the one passed to start. If they differed, the 99 under test
  // would be overwritten with 15 before it was looked at.
  prefkey::write(prefkey::sysLang, german);
  prefkey::write(prefkey::langChosen, 99);
  start(german);
  EXPECT_EQ(Lang::myLangIndex(), 1);
  EXPECT_EQ(Lang::language(), "english");
  // English applies in memory only; the damaged value is not replaced in the store.
  EXPECT_EQ(prefkey::readInt(prefkey::langChosen), 99);
}

TEST_F(LangTest, KeyOfAnotherLanguageIsMissingAndLogged) {
  start(english);
  EXPECT_EQ(Lang::getString("onlyItalian"), "");
  EXPECT_TRUE(platform::log::contains("The specified string does not exist: onlyItalian"));
}

TEST_F(LangTest, TextsAreTheWholeDecodedContentOfTheirElement) {
  serve(R"(<lang><english>
      <s name="entities">Bishop &amp; knight &lt;b&gt; caf&#233; &#x2654;</s>
      <s name="mixed">a<b>c</b>d</s>
      <s name="nested">one <i>two <u>three</u></i> four</s>
      <s name="cdata"><![CDATA[<not markup> & more]]></s>
      <s name="comment">be<!-- ignored -->fore</s>
      <s name="spaces">Level </s>
      <s name="betweenTags"><b>x</b> <i>y</i></s>
      <s name="empty"/>
      <other name="anyName">element names are not examined</other>
      <!-- a comment between entries -->
      <?pi skipped?>
      <s>no name attribute</s>
    </english></lang>)");
  // Text is gathered through nested elements in document order, so a, c and d join to "acd", and a
  // blank that stands alone between two tags survives, as in "x y". An entry without a name
  // attribute is kept under the empty key.
  const struct {
    const char* key;
    const char* text;
  } rows[] = {
      {"entities", "Bishop & knight <b> caf\u00e9 \u2654"},
      {"mixed", "acd"},
      {"nested", "one two three four"},
      {"cdata", "<not markup> & more"},
      {"comment", "before"},
      {"spaces", "Level "},
      {"betweenTags", "x y"},
      {"empty", ""},
      {"anyName", "element names are not examined"},
      {"", "no name attribute"},
  };
  for (const auto& row : rows) EXPECT_EQ(Lang::getString(row.key), row.text) << row.key;
  // A missing key also reads as "", so the loop alone can't show that "empty" exists. The count of
  // ten and the silent log do, and they also show that the comment and the processing instruction
  // add no entry.
  EXPECT_EQ(Lang::Strings().size(), std::size(rows));
  EXPECT_TRUE(platform::log::recentLines().empty());
}

TEST_F(LangTest, OnlyTheFirstBlockOfTheExactNameIsRead) {
  // The root's name does not matter, but the block must be its direct child and match in case. The
  // second english block is not merged in: "extra" is absent and the size stays 1.
  serve(R"(<root>
      <English><s name="k">wrong case</s></English>
      <x><english><s name="k">not directly under the root</s></english></x>
      <english><s name="k">first</s></english>
      <english><s name="k">second</s><s name="extra">second block</s></english>
    </root>)");
  EXPECT_EQ(Lang::getString("k"), "first");
  EXPECT_EQ(Lang::Strings().size(), 1u);
}

TEST_F(LangTest, DuplicateKeyKeepsTheFirstTextAndWarns) {
  serve(R"(<lang><english><s name="k">first</s><s name="k">second</s></english></lang>)");
  EXPECT_EQ(Lang::getString("k"), "first");
  EXPECT_TRUE(platform::log::contains("Duplicate string in english: k"));
}

TEST_F(LangTest, MissingBlockLeavesAnEmptyTable) {
  start(english);
  // The English texts were loaded just before, so the empty table shows that a failed switch drops
  // them instead of keeping the old language.
  Lang::setLanguage("klingon");
  EXPECT_TRUE(platform::log::contains("The specified language does not exist: klingon"));
  EXPECT_TRUE(Lang::Strings().empty());
  EXPECT_EQ(Lang::getString("hello"), "");
  EXPECT_TRUE(platform::log::contains("The specified string does not exist: hello"));
}

TEST_F(LangTest, MalformedResourceIsLoggedAndGivesAnEmptyTable) {
  for (const char* document : {"<lang><english><s name=\"k\">open", "<lang><english></deutsch></lang>", "",
                               "not xml at all", "<lang><english><s name=\"k\">a < b</s></english></lang>"}) {
    // Cleared for each document, so that the messages of the previous one can't satisfy the
    // checks.
    platform::log::clearRecent();
    serve(document);
    EXPECT_EQ(Lang::getString("k"), "") << document;
    EXPECT_TRUE(Lang::Strings().empty()) << document;
    EXPECT_TRUE(platform::log::contains("Malformed resource lang: ")) << document;
    EXPECT_TRUE(platform::log::contains(" at offset ")) << document;
    // One broken document gives two messages: the parser's, then this one, because no block can be
    // found. Nothing read before the error is kept, not even the "k" of the first document.
    EXPECT_TRUE(platform::log::contains("The specified language does not exist: english")) << document;
  }
}

TEST_F(LangTest, MissingResourceGivesAnEmptyTable) {
  // The override from SetUp would still supply the text, so it goes first. The assets folder has
  // to be swapped before start, which does the loading.
  platform::resources::clearOverrides();
  const auto empty = std::filesystem::temp_directory_path() / "quorvath-no-assets";
  std::filesystem::create_directories(empty);
  const auto shipped = platform::folders::assets();
  platform::folders::setAssets(empty);
  start(german);
  platform::folders::setAssets(shipped);  // later tests in this process read the shipped file
  EXPECT_TRUE(Lang::Strings().empty());
  EXPECT_TRUE(platform::log::contains("Resource not found: lang"));
  EXPECT_TRUE(platform::log::contains("The specified language does not exist: deutsch"));
}

// A later setLanguage replaces the table wholesale: nothing of the old language is left.
TEST_F(LangTest, SwitchingLanguageReplacesTheTable) {
  start(italian);
  ASSERT_EQ(Lang::getString("onlyItalian"), "Solo qui");
  Lang::setLanguage("deutsch");
  EXPECT_EQ(Lang::getString("hello"), "Hallo");
  EXPECT_EQ(Lang::getString("onlyItalian"), "");
}

// Labels are keyed by their object's name; an unknown name leaves the label empty and is logged.
TEST_F(LangTest, LabelsAreFilledByTheirObjectNames) {
  start(german);
  const auto known = platform::GameObject::create("hello");
  const auto unknown = platform::GameObject::create("noSuchLabel");
  platform::Label& greeting = known->addComponent<platform::Label>();
  platform::Label& stale = unknown->addComponent<platform::Label>();
  // The old text makes the check below meaningful: an empty label must have been overwritten, not
  // merely left unset.
  stale.setText("old text");
  // The null entry must be skipped without stopping the labels after it.
  Lang::fillLabels({&greeting, nullptr, &stale});
  EXPECT_EQ(greeting.text(), "Hallo");
  EXPECT_EQ(stale.text(), "");
  EXPECT_TRUE(platform::log::contains("The specified string does not exist: noSuchLabel"));
}

}  // namespace
}  // namespace settings
