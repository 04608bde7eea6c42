// Reading a whole file from outside without trusting what the path holds: only a readable regular
// file of bounded size is read, and a FIFO or a device never blocks the reader.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

struct RegularFileRead {
  enum class Outcome { read, missing, notARegularFile, tooLarge, unreadable };
  Outcome outcome = Outcome::missing;
  std::string text;  // the whole file, when read
  std::string why;   // what went wrong, in words
};

// Reads the file at `path` (following symbolic links) when it is a regular file of at most
// `largest` bytes. Blocks only for the read itself.
RegularFileRead readRegularFile(const std::filesystem::path& path, size_t largest);

// readRegularFile of `name` relative to the open folder `folder` (or AT_FDCWD). Without
// `followLinks`, a symbolic link there is notARegularFile.
RegularFileRead readRegularFileAt(int folder, const char* name, size_t largest, bool followLinks);

}  // namespace platform
