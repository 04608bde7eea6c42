// Lang: every text the player sees, looked up by key in the table of the current language. The
// table comes from the "lang" resource, one block per language. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Label;
}

namespace settings {

class Lang {
 public:
  // Name of the text resource.
  static inline const std::string path = "lang";
  // Host language codes (Italian, English, German) and the block of each, same index. The codes
  // are stored in "sysLang" and "langChosen", so they never change.
  static inline const std::array<int, 3> acceptedLang{21, 10, 15};
  static inline const std::array<std::string, 3> langs{"italiano", "english", "deutsch"};

  // The current language: its index in both lists and its block name. These are functions so
  // that the first read runs the language choice; the settings screen assigns through them and
  // then calls setLanguage(language()).
  static int& myLangIndex();
  static std::string& language();
  // The texts of the current language.
  static const std::unordered_map<std::string, std::string>& Strings();

  // Replaces the table with the texts of the named block. A missing block or an unreadable
  // resource is logged and leaves the table empty.
  static void setLanguage(const std::string& language);

  // The text of a key; a missing key is logged and gives an empty text.
  static std::string getString(const std::string& name);

  // Sets each label's text to the text keyed by its object's name: how every screen localises its
  // Txs when it starts (and the settings screen after each language change). Null entries are skipped.
  static void fillLabels(const std::vector<platform::Label*>& txs);

  // Runs the language choice and loads its block, once per process. Every operation above calls
  // it, so callers need it only to time the first load.
  static void ensureInitialized();

  // Tests: forget the language and the table, so that the next use chooses again as at a fresh
  // start, with this source of the device's system language.
  static void resetForTests(std::function<int()> systemLanguage);
};

}  // namespace settings
