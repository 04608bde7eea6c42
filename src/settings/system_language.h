// The device's system language on the desktop, taken from the user's locale and given in the
// host's numbering of system languages (the numbers stored in "sysLang" and "langChosen").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The host's numbering; Italian 21, English 10 and German 15 are stored in the preferences, so
// no value may change.
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// Reads one environment variable; nothing when it is unset.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The language of a POSIX locale name such as "de_DE.UTF-8", "it", "fr_CA@euro" or "zh_TW".
// "C" and "POSIX" are English; anything unrecognised is Unknown.
SystemLanguage languageOfLocale(std::string_view locale);

// The language that messages are shown in: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
// With none set the C locale applies, which is English.
SystemLanguage systemLanguage(const EnvironmentReader& environment);

// The same for this process's environment, as the int stored in the preferences.
int systemLanguageCode();

}  // namespace settings
