// ScreenShots: a development aid. Pressing K writes the screen, at its own resolution, as the
// next numbered PNG in <path>/screenShotsPlivex (the data folder unless `path` is set).
// Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/object.h"
#include "platform/runtime.h"

namespace services {

class ScreenShots : public platform::Component {
 public:
  // The base folder; empty: the game's data folder.
  std::string path;

  void update() override;

  // The folder the captures go to.
  std::filesystem::path folder() const;
  // One more than the largest number the file names form without their last four characters
  // (names that form no number count as 0).
  static long long nextNumber(const std::filesystem::path& folder);
  // Writes the next capture; its file, or nothing when it could not be written (logged).
  std::optional<std::filesystem::path> capture();

  // Puts the aid on a kept object, so that K works on every screen; made once, and only while a
  // scene is open.
  static void install(platform::Runtime& runtime);
};

}  // namespace services
