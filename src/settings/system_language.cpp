/*
 * Turns the user's locale into one of the host's language numbers. systemLanguageCode wraps getenv
 * in a reader, systemLanguage takes the first variable that has text, and languageOfLocale cuts
 * that name into a language and the subtags after it. Chinese goes on to chineseOf, other
 * languages to a linear search of isoCodes. Nothing is cached, so each call reads the environment
 * again.
 */
#include "settings/system_language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace settings {
namespace {

using L = SystemLanguage;

// ISO 639-1 codes (and the older codes some systems still use) of the languages the host names.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 47> isoCodes{{
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
    {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"zh", L::Chinese},       {"cs", L::Czech},
    {"da", L::Danish},        {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},
    {"fo", L::Faroese},       {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
    {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hu", L::Hungarian},
    {"is", L::Icelandic},     {"id", L::Indonesian},    {"in", L::Indonesian},    {"it", L::Italian},
    {"ja", L::Japanese},      {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
    {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"pl", L::Polish},
    {"pt", L::Portuguese},    {"ro", L::Romanian},      {"ru", L::Russian},       {"sh", L::SerboCroatian},
    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
    {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},
    {"tr", L::Turkish},       {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
}};

std::string lowered(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, and a byte above 127 is negative
  // where char is signed, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Chinese is told apart by territory (or script): mainland and Singapore write simplified
// characters, Taiwan, Hong Kong and Macao traditional ones.
// The script, when given ("zh_Hant_HK"), decides before the territory.
SystemLanguage chineseOf(std::string_view subtags) {
  // A territory is remembered, not returned, because a script may still follow: "CN_Hant" ends as
  // traditional. With no known tag the answer stays plain Chinese.
  SystemLanguage byTerritory = L::Chinese;
  while (!subtags.empty()) {
    const size_t end = subtags.find_first_of("_-");
    const std::string tag = lowered(subtags.substr(0, end));
    if (tag == "hans") return L::ChineseSimplified;
    if (tag == "hant") return L::ChineseTraditional;
    if (tag == "cn" || tag == "sg") byTerritory = L::ChineseSimplified;
    if (tag == "tw" || tag == "hk" || tag == "mo") byTerritory = L::ChineseTraditional;
    // At the last tag `end` is npos, and npos + 1 wraps to 0: substr would give the same text
    // again and the loop would not end.
    subtags = end == std::string_view::npos ? std::string_view{} : subtags.substr(end + 1);
  }
  return byTerritory;
}

}  // namespace

SystemLanguage languageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; some tools write "-" instead of "_".
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // The codeset is already cut off here, so "C.UTF-8" is English too.
  if (name == "C" || name == "POSIX") return L::English;
  const size_t split = name.find_first_of("_-");
  const std::string language = lowered(name.substr(0, split));
  const std::string_view territory = split == std::string_view::npos ? std::string_view{} : name.substr(split + 1);
  // Must come before the search, where the "zh" entry would give plain Chinese whatever the
  // territory.
  if (language == "zh") return chineseOf(territory);
  for (const auto& [code, value] : isoCodes)
    if (code == language) return value;
  return L::Unknown;
}

SystemLanguage systemLanguage(const EnvironmentReader& environment) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = environment(variable);
    // An empty variable counts as unset. One with text ends the search even if its language is
    // Unknown: LC_ALL=xx hides LANG=it_IT.
    if (value && !value->empty()) return languageOfLocale(*value);
  }
  return L::English;
}

int systemLanguageCode() {
  return static_cast<int>(systemLanguage([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }));
}

}  // namespace settings
