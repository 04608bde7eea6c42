// The window size the user gave each orientation, kept in a small file in the config folder so
// that the next run opens the way the user left it. Main thread only.
#pragma once

#include <filesystem>
#include <map>

#include "platform/scene.h"

namespace platform::sdl {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

using WindowSizes = std::map<Orientation, WindowSize>;

// The sizes in the file; a missing file is none, a damaged one is logged and read as none, and
// a size that does not fit its orientation or is out of range is left out.
WindowSizes loadWindowSizes(const std::filesystem::path& file);
// Writes the file atomically. Logs and returns false on failure.
bool saveWindowSizes(const std::filesystem::path& file, const WindowSizes& sizes);

}  // namespace platform::sdl
