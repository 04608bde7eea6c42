// The persistent key-value store: 32-bit ints and floats, a default named on every read, an
// explicit flush. One JSON file in the config folder, written atomically (temporary file, then
// rename), through a symbolic link when the file is one. A damaged file is logged, read as empty
// and kept aside as preferences.json.damaged; a path that holds no regular file (a folder, a
// FIFO) is logged, read as empty and never written over. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::prefs {

// Points the store at a file and loads it; a missing file is an empty store. Temporary files
// that an interrupted write left beside it are removed.
void open(const std::filesystem::path& file);
// Forgets everything in memory and detaches from any file (tests).
void reset();
const std::filesystem::path& file();

// A key the store takes: non-empty UTF-8 text. Writes with any other key, and of floats that
// are not finite, are logged and ignored.
bool isValidKey(std::string_view key);

int32_t getInt(const std::string& key, int32_t defaultValue = 0);
float getFloat(const std::string& key, float defaultValue = 0.0f);
void setInt(const std::string& key, int32_t value);
void setFloat(const std::string& key, float value);
bool hasKey(const std::string& key);
void deleteKey(const std::string& key);
void deleteAll();

// 64-bit ints, for the few values that do not fit 32 bits (a time in milliseconds since the
// epoch). A key holds one type; reading it as another gives the default.
int64_t getInt64(const std::string& key, int64_t defaultValue = 0);
void setInt64(const std::string& key, int64_t value);

// Texts, for settings such as the address the local network is searched on.
std::string getString(const std::string& key, const std::string& defaultValue = {});
void setString(const std::string& key, const std::string& value);

// Booleans are stored as int 1/0; only a stored 1 reads as true.
bool getBool(const std::string& key, bool defaultValue);
void setBool(const std::string& key, bool value);

// Writes the file if anything changed since the last flush. Returns false (and logs) on failure.
bool flush();

}  // namespace platform::prefs
