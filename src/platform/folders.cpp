/*
 * Works out the game's three folders on first use and keeps each in a function-local static. Later
 * changes to the environment therefore have no effect, but a setter does, even through references
 * handed out earlier.
 */
#include "platform/folders.h"

#include <cstdlib>

namespace platform::folders {
namespace {

std::filesystem::path fromXdg(const char* variable, const char* fallbackUnderHome) {
  // An empty variable counts as unset. XDG_DATA_HOME=/x gives /x/quorvath; without it, HOME=/h
  // gives /h/.local/share/quorvath.
  if (const char* v = std::getenv(variable); v && *v) return std::filesystem::path(v) / "quorvath";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
  return base / fallbackUnderHome / "quorvath";
}

std::filesystem::path& dataFolder() {
  static std::filesystem::path p = fromXdg("XDG_DATA_HOME", ".local/share");
  return p;
}
std::filesystem::path& configFolder() {
  static std::filesystem::path p = fromXdg("XDG_CONFIG_HOME", ".config");
  return p;
}
std::filesystem::path& assetsFolder() {
  static std::filesystem::path p = [] {
    // The override is taken as it stands, with no subfolder added and no check that it exists.
    if (const char* v = std::getenv("QUORVATH_ASSETS"); v && *v) return std::filesystem::path(v);
    // An installed game: <prefix>/bin/quorvath and its assets in <prefix>/share/quorvath.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      const auto installed = self.parent_path().parent_path() / "share" / "quorvath";
      // Requiring lang.xml lets a program run from elsewhere fall through to the folder fixed at
      // build time.
      if (std::filesystem::exists(installed / "lang.xml", ec)) return installed;
    }
    return std::filesystem::path(QUORVATH_ASSETS_DIR);
  }();
  return p;
}

}  // namespace

const std::filesystem::path& data() { return dataFolder(); }
const std::filesystem::path& config() { return configFolder(); }
const std::filesystem::path& assets() { return assetsFolder(); }
// Assigns without a lock, so it must not overlap with reads in other threads.
void setData(const std::filesystem::path& folder) { dataFolder() = folder; }
void setConfig(const std::filesystem::path& folder) { configFolder() = folder; }
void setAssets(const std::filesystem::path& folder) { assetsFolder() = folder; }

}  // namespace platform::folders
