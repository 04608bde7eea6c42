#include "settings/lang.h"

#include <algorithm>
#include <pugixml.hpp>
#include <utility>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/widgets.h"
#include "settings/preference_keys.h"
#include "settings/system_language.h"

namespace settings {
namespace {

constexpr int english = 10;
constexpr int englishIndex = 1;

struct State {
  bool initialized = false;
  int myLangIndex = englishIndex;
  std::string language = "english";
  std::unordered_map<std::string, std::string> strings;
  std::function<int()> systemLanguage = systemLanguageCode;
};

State& state() {
  static State instance;
  return instance;
}

// All text inside an element, entities decoded, CDATA included, markup dropped. The walker is
// iterative, so deep nesting cannot exhaust the stack.
std::string textContent(const pugi::xml_node& element) {
  struct Collector : pugi::xml_tree_walker {
    std::string text;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
      return true;
    }
  } collector;
  pugi::xml_node copy = element;
  copy.traverse(collector);
  return std::move(collector.text);
}

// Fills the table from one block of the resource; false when the block cannot be had.
bool readBlock(const std::string& block, std::unordered_map<std::string, std::string>& table) {
  const std::optional<std::string> text = platform::resources::loadText(Lang::path);
  if (!text) return false;  // the resource layer has logged why

  pugi::xml_document document;
  // Whitespace-only runs are kept: between two inline elements they are part of the text.
  const pugi::xml_parse_result parsed = document.load_buffer(
      text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) {
    platform::log::error("Malformed resource " + Lang::path + ": " + parsed.description() + " at offset " +
                         std::to_string(parsed.offset));
    return false;
  }

  const pugi::xml_node node = document.document_element().child(block.c_str());
  if (!node) return false;
  for (const pugi::xml_node& entry : node.children()) {
    if (entry.type() != pugi::node_element) continue;
    const std::string key = entry.attribute("name").value();
    // The shipped resource has unique keys; should a duplicate slip in, the first text stays.
    if (!table.emplace(key, textContent(entry)).second)
      platform::log::warning("Duplicate string in " + block + ": " + key);
  }
  return true;
}

void load(const std::string& block) {
  State& s = state();
  s.strings = {};
  if (!readBlock(block, s.strings)) platform::log::error("The specified language does not exist: " + block);
}

// The system language if it is one we have, else English; the user's choice stands until the
// device's language changes.
void chooseLanguage() {
  State& s = state();
  const int system = s.systemLanguage();
  int code = std::ranges::find(Lang::acceptedLang, system) != Lang::acceptedLang.end() ? system : english;
  const int stored = prefkey::readInt(prefkey::sysLang);
  if (stored == -1 || stored != code) {
    prefkey::write(prefkey::sysLang, code);
    prefkey::write(prefkey::langChosen, code);
  } else {
    code = prefkey::readInt(prefkey::langChosen);
  }
  const auto found = std::ranges::find(Lang::acceptedLang, code);
  s.myLangIndex =
      found != Lang::acceptedLang.end() ? static_cast<int>(found - Lang::acceptedLang.begin()) : englishIndex;
  s.language = Lang::langs[static_cast<size_t>(s.myLangIndex)];
}

}  // namespace

void Lang::ensureInitialized() {
  State& s = state();
  if (s.initialized) return;
  s.initialized = true;
  chooseLanguage();
  load(s.language);
}

int& Lang::myLangIndex() {
  ensureInitialized();
  return state().myLangIndex;
}

std::string& Lang::language() {
  ensureInitialized();
  return state().language;
}

const std::unordered_map<std::string, std::string>& Lang::Strings() {
  ensureInitialized();
  return state().strings;
}

void Lang::setLanguage(const std::string& language) {
  ensureInitialized();
  load(language);
}

std::string Lang::getString(const std::string& name) {
  ensureInitialized();
  const auto& strings = state().strings;
  if (const auto it = strings.find(name); it != strings.end()) return it->second;
  platform::log::error("The specified string does not exist: " + name);
  return {};
}

void Lang::fillLabels(const std::vector<platform::Label*>& txs) {
  for (platform::Label* label : txs)
    if (label != nullptr) label->setText(getString(label->gameObject().name()));
}

void Lang::resetForTests(std::function<int()> systemLanguage) {
  state() = State{};
  state().systemLanguage = std::move(systemLanguage);
}

}  // namespace settings
