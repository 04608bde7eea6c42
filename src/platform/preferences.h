// The persistent key-value store: 32-bit ints, floats and texts, a default named on every read, an
// explicit flush. One JSON file in the config folder, written atomically (temporary file, then
// rename). A damaged file is logged and read as empty. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::prefs {

// Points the store at a file and loads it; a missing file is an empty store.
void open(const std::filesystem::path& file);
// Forgets everything in memory and detaches from any file (tests).
void reset();
const std::filesystem::path& file();

int32_t getInt(const std::string& key, int32_t defaultValue = 0);
float getFloat(const std::string& key, float defaultValue = 0.0f);
void setInt(const std::string& key, int32_t value);
void setFloat(const std::string& key, float value);
std::string getString(const std::string& key, const std::string& defaultValue = {});
void setString(const std::string& key, const std::string& value);
bool hasKey(const std::string& key);
void deleteKey(const std::string& key);
void deleteAll();

// Booleans are stored as int 1/0; only a stored 1 reads as true.
bool getBool(const std::string& key, bool defaultValue);
void setBool(const std::string& key, bool value);

// Writes the file if anything changed since the last flush. Returns false (and logs) on failure.
bool flush();

}  // namespace platform::prefs
