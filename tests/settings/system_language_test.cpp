// The desktop's system language: locale names and the precedence of the locale variables.
#include "settings/system_language.h"

#include <gtest/gtest.h>

#include <map>

namespace settings {
namespace {

// The language part decides, whatever its case, and encoding or modifier are ignored. The region
// matters for Chinese: CN and SG give simplified, TW and HK traditional, and a bare zh stays plain
// Chinese.
TEST(SystemLanguage, LocaleNamesMapToTheHostNumbering) {
  struct Row {
    const char* locale;
    SystemLanguage expected;
  };
  // "C" and "POSIX" name no language and count as English. "fil_PH" must not be cut to its first
  // two letters and taken for Finnish, and a name without a language part, such as "_US", is
  // Unknown.
  const Row rows[] = {
      {"it_IT.UTF-8", SystemLanguage::Italian},
      {"it", SystemLanguage::Italian},
      {"it_CH", SystemLanguage::Italian},
      {"en_GB.UTF-8", SystemLanguage::English},
      {"en_US", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"de_DE.UTF-8", SystemLanguage::German},
      {"de_AT@euro", SystemLanguage::German},
      {"DE_ch", SystemLanguage::German},
      {"fr_CA@euro", SystemLanguage::French},
      {"fr_FR.ISO-8859-1", SystemLanguage::French},
      {"es_ES.UTF-8", SystemLanguage::Spanish},
      {"pt_BR", SystemLanguage::Portuguese},
      {"nl_NL", SystemLanguage::Dutch},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"pl_PL", SystemLanguage::Polish},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"nn_NO", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"hr_HR", SystemLanguage::SerboCroatian},
      {"he_IL", SystemLanguage::Hebrew},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_Hant_HK", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"eo", SystemLanguage::Unknown},
      {"fil_PH", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"_US", SystemLanguage::Unknown},
  };
  for (const Row& row : rows) EXPECT_EQ(languageOfLocale(row.locale), row.expected) << row.locale;
}

// The three supported languages are fixed numbers; every other language must stay outside them.
TEST(SystemLanguage, OnlyItalianEnglishAndGermanHitTheSupportedCodes) {
  // The numbers are checked as literals because Lang compares and stores plain integers:
  // renumbering the enum would change the meaning of choices already stored.
  EXPECT_EQ(static_cast<int>(SystemLanguage::Italian), 21);
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::German), 15);
  // "xx" is here so that the code for Unknown is tested too: it must not pass for a supported
  // language.
  for (const char* other : {"fr", "es", "pt", "nl", "ru", "pl", "sv", "tr", "ar", "ko", "zh_CN", "xx"}) {
    const int code = static_cast<int>(languageOfLocale(other));
    EXPECT_NE(code, 21) << other;
    EXPECT_NE(code, 10) << other;
    EXPECT_NE(code, 15) << other;
  }
}

TEST(SystemLanguage, FirstNonEmptyLocaleVariableWins) {
  struct Row {
    std::map<std::string, std::string> environment;
    SystemLanguage expected;
  };
  // The order is LC_ALL, LC_MESSAGES, LANG, and a variable set to an empty string counts as unset.
  // LC_CTYPE has no say, so the fifth row is Spanish. With no variable at all the answer is
  // English, whereas an empty locale name by itself maps to Unknown.
  const Row rows[] = {
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, SystemLanguage::German},
      {{{"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, SystemLanguage::Italian},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, SystemLanguage::Italian},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "fr_FR"}}, SystemLanguage::French},
      {{{"LANG", "es_ES.UTF-8"}, {"LC_CTYPE", "de_DE"}}, SystemLanguage::Spanish},
      {{}, SystemLanguage::English},
  };
  for (const Row& row : rows) {
    // Stands in for the process environment, so the result does not depend on the machine. It
    // keeps an absent variable (nullopt) apart from one that is set but empty.
    const auto environment = [&](const char* name) -> std::optional<std::string> {
      const auto it = row.environment.find(name);
      if (it == row.environment.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(systemLanguage(environment), row.expected) << ::testing::PrintToString(row.environment);
  }
}

}  // namespace
}  // namespace settings
