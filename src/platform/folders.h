// Where the game keeps its files: the private data folder (saved games, history), the config
// folder (preferences) and the read-only assets folder (resources by name).
#pragma once

#include <filesystem>

namespace platform::folders {

// $XDG_DATA_HOME/quorvath, else ~/.local/share/quorvath, unless set by setData.
const std::filesystem::path& data();
// $XDG_CONFIG_HOME/quorvath, else ~/.config/quorvath, unless set by setConfig.
const std::filesystem::path& config();
// $QUORVATH_ASSETS, else the source tree's assets folder the build was made from.
const std::filesystem::path& assets();

void setData(const std::filesystem::path& folder);
void setConfig(const std::filesystem::path& folder);
void setAssets(const std::filesystem::path& folder);

}  // namespace platform::folders
