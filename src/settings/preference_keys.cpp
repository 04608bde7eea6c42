#include "settings/preference_keys.h"

#include <string>

#include "platform/preferences.h"

namespace settings::prefkey {

int readInt(const Key& key) { return platform::prefs::getInt(std::string(key.name), static_cast<int>(key.defaultValue)); }
bool readBool(const Key& key) { return readInt(key) == 1; }
float readFloat(const Key& key) { return platform::prefs::getFloat(std::string(key.name), key.defaultValue); }
void write(const Key& key, int value) { platform::prefs::setInt(std::string(key.name), value); }
void write(const Key& key, bool value) { platform::prefs::setInt(std::string(key.name), value ? 1 : 0); }
void write(const Key& key, float value) { platform::prefs::setFloat(std::string(key.name), value); }

}  // namespace settings::prefkey
