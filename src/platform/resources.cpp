/*
 * Serves resource text by name. A text stored in the override map wins; otherwise the assets
 * folder is searched by trying a fixed list of extensions. The mutex guards only the map, so file
 * access runs outside it.
 */
#include "platform/resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/folders.h"
#include "platform/log.h"

namespace platform::resources {
namespace {

std::mutex mutex;
std::map<std::string, std::string> overrides;

}  // namespace

std::optional<std::filesystem::path> find(const std::string& name) {
  // A name is one plain file name: no folders, so it cannot reach outside the assets.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
  std::error_code ec;
  // The order settles which file wins: with lang.xml and lang.txt both present, "lang" gives
  // lang.xml. The empty last entry accepts a name that already carries its extension.
  for (const char* ext : {".xml", ".txt", ".json", ".wav", ".ogg", ".mp3", ".png", ""}) {
    auto candidate = folders::assets() / (name + ext);
    // With an error_code a failed check reads as no match and does not throw.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> loadText(const std::string& name) {
  {
    std::lock_guard lock(mutex);
    if (auto it = overrides.find(name); it != overrides.end()) return it->second;
  }
  auto file = find(name);
  if (!file) {
    log::error("Resource not found: " + name);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    log::error("Resource unreadable: " + name);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file copies no characters, so the result is an empty text, not nothing.
  text << in.rdbuf();
  return text.str();
}

void overrideText(const std::string& name, std::string text) {
  std::lock_guard lock(mutex);
  overrides[name] = std::move(text);
}

void removeOverride(const std::string& name) {
  std::lock_guard lock(mutex);
  overrides.erase(name);
}

void clearOverrides() {
  std::lock_guard lock(mutex);
  overrides.clear();
}

}  // namespace platform::resources
