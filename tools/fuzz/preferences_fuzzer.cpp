// Contents of preferences.json through the preferences store: loading never throws or crashes,
// and whatever was read comes back unchanged after a flush and a second load.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {

namespace prefs = platform::prefs;

std::filesystem::path folder;

struct Kept {
  int32_t i;
  float f;
  int64_t l;
  bool operator==(const Kept&) const = default;
};

Kept readBack(const std::string& key) { return {prefs::getInt(key, 7), prefs::getFloat(key, 7.5f), prefs::getInt64(key, 9)}; }

// The keys of the file as the store kept them, read back through each typed getter.
std::map<std::string, Kept> keptValues(const std::string& text) {
  std::map<std::string, Kept> kept;
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return kept;
  for (auto& [key, entry] : json.items())
    if (prefs::hasKey(key) && key != "fuzzWrite") kept[key] = readBack(key);
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* shm = "/dev/shm";
  folder = std::filesystem::path(std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path()) /
           ("quorvath-prefs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  platform::log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(entry.path(), ec);
  const auto file = folder / "preferences.json";
  std::ofstream(file, std::ios::binary) << text;
  prefs::reset();
  prefs::open(file);
  auto kept = keptValues(text);
  prefs::setInt("fuzzWrite", 1);
  if (!prefs::flush()) std::abort();
  prefs::reset();
  prefs::open(file);
  for (auto& [key, values] : kept)
    if (!(readBack(key) == values)) std::abort();
  if (prefs::getInt("fuzzWrite", 0) != 1) std::abort();
  platform::log::clearRecent();
  return 0;
}
