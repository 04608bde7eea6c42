/*
 * Reads and writes preferences through the key table. Range checks happen on reading only: a bad
 * stored value is logged and replaced in the result, but stays in the store.
 */
#include "settings/preference_keys.h"

#include <sstream>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

namespace settings::prefkey {
namespace {

// The classic locale keeps the decimal point in the log, and the stream's six digits show the
// float 1.1 as "1.1", not 1.10000002.
std::string text(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

// The stored value when it lies in the key's range; otherwise the default, said in the log.
template <class T>
T inRange(const Key& key, T stored) {
  // Both ends are allowed: level 10 passes, while 11 gives the default 1. A NaN fails both
  // comparisons and also gives the default.
  if (stored >= key.lowest && stored <= key.highest) return stored;
  platform::log::warning("Preference " + std::string(key.name) + " = " + text(stored) + " is outside " +
                         text(key.lowest) + ".." + text(key.highest) + "; the default " + text(key.defaultValue) +
                         " is used");
  return static_cast<T>(key.defaultValue);
}

}  // namespace

int readInt(const Key& key) {
  return inRange(key, platform::prefs::getInt(std::string(key.name), static_cast<int>(key.defaultValue)));
}

// Booleans are stored as integers 0 and 1, so readInt() can read them too.
bool readBool(const Key& key) {
  int stored = platform::prefs::getInt(std::string(key.name), static_cast<int>(key.defaultValue));
  if (stored != 0 && stored != 1)
    platform::log::warning("Preference " + std::string(key.name) + " = " + std::to_string(stored) +
                           " is not 0 or 1; it reads as false");
  return stored == 1;
}

float readFloat(const Key& key) { return inRange(key, platform::prefs::getFloat(std::string(key.name), key.defaultValue)); }
// The argument's type selects the overload; key.type is not consulted.
void write(const Key& key, int value) { platform::prefs::setInt(std::string(key.name), value); }
void write(const Key& key, bool value) { platform::prefs::setInt(std::string(key.name), value ? 1 : 0); }
void write(const Key& key, float value) { platform::prefs::setFloat(std::string(key.name), value); }

}  // namespace settings::prefkey
