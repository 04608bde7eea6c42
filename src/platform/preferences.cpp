// Preferences kept in memory and flushed to one JSON file.
#include "platform/preferences.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/own_files.h"
#include "platform/regular_file.h"
#include "platform/utf8.h"

namespace platform::prefs {
namespace {

using Value = std::variant<int32_t, float, int64_t, std::string>;

// Far more than the game's few dozen keys ever need; a larger file is not ours.
constexpr size_t largestFile = 1 << 20;

struct Store {
  std::filesystem::path file;
  std::filesystem::path target;  // the file itself, through any symbolic links
  std::map<std::string, Value> values;
  bool dirty = false;
  // False while the path holds something the store must not write over (a folder, a FIFO).
  bool writable = true;
};

Store& store() {
  static Store s;
  return s;
}

void setAsideDamaged(Store& s, const std::string& what) {
  std::filesystem::path kept = keepDamaged(s.target);
  if (kept.empty()) {
    s.writable = false;
    log::warning(what + ": " + s.target.string() + "; it could not be kept aside, so it will not be written over");
    return;
  }
  log::warning(what + ": " + s.target.string() + "; kept as " + kept.string());
}

// An entry is {"i": int}, {"f": float}, {"l": 64-bit int}, within the range of its type, or
// {"s": text}.
std::optional<Value> readEntry(const nlohmann::json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  if (auto l = entry.find("l"); l != entry.end()) {
    if (l->is_number_unsigned() && l->get<uint64_t>() <= uint64_t(INT64_MAX)) return Value(l->get<int64_t>());
    if (l->is_number_integer() && !l->is_number_unsigned()) return Value(l->get<int64_t>());
    return std::nullopt;
  }
  if (auto i = entry.find("i"); i != entry.end()) {
    if (i->is_number_unsigned()) {
      auto v = i->get<uint64_t>();
      if (v <= uint64_t(INT32_MAX)) return Value(static_cast<int32_t>(v));
    } else if (i->is_number_integer()) {
      auto v = i->get<int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int32_t>(v));
    }
    return std::nullopt;
  }
  if (auto t = entry.find("s"); t != entry.end()) {
    if (t->is_string()) return Value(t->get<std::string>());
    return std::nullopt;
  }
  if (auto f = entry.find("f"); f != entry.end() && f->is_number()) {
    double v = f->get<double>();
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return Value(static_cast<float>(v));
  }
  return std::nullopt;
}

void load() {
  auto& s = store();
  s.values.clear();
  s.dirty = false;
  s.writable = true;
  if (s.target.empty()) return;
  using Outcome = RegularFileRead::Outcome;
  RegularFileRead file = readRegularFile(s.target, largestFile);
  switch (file.outcome) {
    case Outcome::missing: return;
    case Outcome::notARegularFile:
    case Outcome::unreadable:
      s.writable = false;
      log::warning("Preferences file cannot be read and was ignored (" + file.why + "): " + s.target.string());
      return;
    case Outcome::tooLarge: return setAsideDamaged(s, "Preferences file is damaged (" + file.why + ") and was ignored");
    case Outcome::read: break;
  }
  auto json = nlohmann::json::parse(file.text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return setAsideDamaged(s, "Preferences file is damaged and was ignored");
  bool skipped = false;
  for (auto& [key, entry] : json.items()) {
    if (auto value = readEntry(entry)) {
      s.values[key] = *value;
    } else {
      log::warning("Preferences entry ignored: " + key);
      skipped = true;
    }
  }
  if (skipped) {
    // The entries that were read are written back at the next flush; the file as it was is kept.
    setAsideDamaged(s, "Preferences file had entries that were ignored");
    s.dirty = true;
  }
}

// Keys come from the game's code, but scripts and the file are outside input: a key that could
// not be written back is refused where it would enter the store.
bool acceptKey(const std::string& key) {
  if (isValidKey(key)) return true;
  log::error("Preference key refused (not UTF-8 text): " + log::quoted(key));
  return false;
}

}  // namespace

void open(const std::filesystem::path& file) {
  store().file = file;
  store().target = followLinks(file);
  removeStaleTemporaries(store().target);
  load();
}

void reset() {
  store() = Store{};
}

const std::filesystem::path& file() { return store().file; }

bool isValidKey(std::string_view key) { return !key.empty() && isValidUtf8(key); }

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
  if (!acceptKey(key)) return;
  store().values[key] = value;
  store().dirty = true;
}

int64_t getInt64(const std::string& key, int64_t defaultValue) {
  auto it = store().values.find(key);
  if (it == store().values.end()) return defaultValue;
  if (auto* v = std::get_if<int64_t>(&it->second)) return *v;
  return defaultValue;
}

void setInt64(const std::string& key, int64_t value) {
  if (!acceptKey(key)) return;
  store().values[key] = value;
  store().dirty = true;
}

void setInt(const std::string& key, int32_t value) {
  if (!acceptKey(key)) return;
  store().values[key] = value;
  store().dirty = true;
}

void setFloat(const std::string& key, float value) {
  if (!acceptKey(key)) return;
  if (!std::isfinite(value)) {
    log::error("Preference " + key + " refused: not a finite number");
    return;
  }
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
  if (!s.dirty || s.target.empty()) return true;
  struct stat info {};
  if (!s.writable || (::stat(s.target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))) {
    log::error("Preferences not written: " + s.target.string() + " is not a file the game may replace");
    return false;
  }
  nlohmann::json json = nlohmann::json::object();
  for (auto& [key, value] : s.values) {
    if (auto* i = std::get_if<int32_t>(&value)) json[key] = {{"i", *i}};
    else if (auto* l = std::get_if<int64_t>(&value)) json[key] = {{"l", *l}};
    else if (auto* t = std::get_if<std::string>(&value)) json[key] = {{"s", *t}};
    else json[key] = {{"f", std::get<float>(value)}};
  }
  // Every key was checked on the way in, so the replacement never applies; it keeps a flush at
  // exit from throwing whatever happens.
  if (!writeFileAtomically(s.target, json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace))) return false;
  s.dirty = false;
  return true;
}

}  // namespace platform::prefs
