// Preferences kept in memory and flushed to one JSON file.
#include "platform/preferences.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace platform::prefs {
namespace {

using Value = std::variant<int32_t, float, std::string>;

struct Store {
  std::filesystem::path file;
  std::map<std::string, Value> values;
  bool dirty = false;
};

Store& store() {
  static Store s;
  return s;
}

void load() {
  auto& s = store();
  s.values.clear();
  s.dirty = false;
  std::error_code ec;
  if (s.file.empty() || !std::filesystem::exists(s.file, ec)) return;
  std::ifstream in(s.file, std::ios::binary);
  auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    log::warning("Preferences file is damaged and was ignored: " + s.file.string());
    return;
  }
  for (auto& [key, entry] : json.items()) {
    // Each entry is {"i": int}, {"f": float} or {"s": text}; anything else is skipped.
    if (entry.is_object() && entry.size() == 1) {
      if (entry.contains("i") && entry["i"].is_number_integer()) {
        auto v = entry["i"].get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) s.values[key] = static_cast<int32_t>(v);
        continue;
      }
      if (entry.contains("f") && entry["f"].is_number()) {
        s.values[key] = entry["f"].get<float>();
        continue;
      }
      if (entry.contains("s") && entry["s"].is_string()) {
        s.values[key] = entry["s"].get<std::string>();
        continue;
      }
    }
    log::warning("Preferences entry ignored: " + key);
  }
}

}  // namespace

void open(const std::filesystem::path& file) {
  store().file = file;
  load();
}

void reset() {
  store() = Store{};
}

const std::filesystem::path& file() { return store().file; }

int32_t getInt(const std::string& key, int32_t defaultValue) {
  auto it = store().values.find(key);
  if (it == store().values.end()) return defaultValue;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return defaultValue;
}

float getFloat(const std::string& key, float defaultValue) {
  auto it = store().values.find(key);
  if (it == store().values.end()) return defaultValue;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return defaultValue;
}

std::string getString(const std::string& key, const std::string& defaultValue) {
  auto it = store().values.find(key);
  if (it == store().values.end()) return defaultValue;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void setString(const std::string& key, const std::string& value) {
  store().values[key] = value;
  store().dirty = true;
}

void setInt(const std::string& key, int32_t value) {
  store().values[key] = value;
  store().dirty = true;
}

void setFloat(const std::string& key, float value) {
  store().values[key] = value;
  store().dirty = true;
}

bool hasKey(const std::string& key) { return store().values.count(key) != 0; }

void deleteKey(const std::string& key) {
  if (store().values.erase(key)) store().dirty = true;
}

void deleteAll() {
  store().values.clear();
  store().dirty = true;
}

bool getBool(const std::string& key, bool defaultValue) { return getInt(key, defaultValue ? 1 : 0) == 1; }
void setBool(const std::string& key, bool value) { setInt(key, value ? 1 : 0); }

bool flush() {
  auto& s = store();
  if (!s.dirty || s.file.empty()) return true;
  nlohmann::json json = nlohmann::json::object();
  for (auto& [key, value] : s.values) {
    if (auto* i = std::get_if<int32_t>(&value)) json[key] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&value)) json[key] = {{"f", *f}};
    else json[key] = {{"s", std::get<std::string>(value)}};
  }
  if (!writeFileAtomically(s.file, json.dump(1))) return false;
  s.dirty = false;
  return true;
}

}  // namespace platform::prefs
