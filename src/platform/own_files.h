// The game's own files: regular files directly inside the folder they belong to, named by the
// game. An entry is never followed: a symbolic link, a device, a FIFO, a socket or a folder that
// stands where a file of the game's should be is left as it is, and nothing is read from it or
// written through it. The folder itself is the caller's and may be reached through links.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

namespace platform {

// A name the game may give a file or a folder of its own, often built from a key that a
// preference or a script can set: letters, digits, '_', '-' and '.', neither empty nor ".", and
// without "..". Nothing else, so that no name leads out of its folder.
bool isPlainName(std::string_view name);

// The temporary file of a write of "<name>" is "<name>.tmp<pid>".
inline constexpr std::string_view kTemporaryMark = ".tmp";

struct FileWrite {
  enum class Outcome { written, nameRefused, occupied, failed };
  Outcome outcome = Outcome::failed;
  std::string why;  // what went wrong, in words
  explicit operator bool() const { return outcome == Outcome::written; }
};

// Writes `bytes` as the regular file `name` in `folder` (made when missing): a temporary file
// beside it, synced, then renamed over it, so a crash leaves the old file or the new one. The name
// must be plain; anything but a regular file standing there refuses the write. Logs failures.
FileWrite writeOwnFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

// writeOwnFile for a name that need not be plain but is one entry of `folder` (no '/', not "."
// or ".."): the files the user may have pointed elsewhere by a link, once the link is followed.
FileWrite writeEntryAtomically(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

// Reads the regular file `name` in `folder` when it is at most `largest` bytes. A name that is not
// plain, and anything but a regular file (a symbolic link included), is notARegularFile.
RegularFileRead readOwnFile(const std::filesystem::path& folder, std::string_view name, size_t largest);

// Whether `name` in `folder` is a regular file, without following it.
bool isOwnFile(const std::filesystem::path& folder, std::string_view name);

// Removes the regular file `name` in `folder`. A missing file is no error; anything else standing
// there is left as it is, logged, and false.
bool removeOwnFile(const std::filesystem::path& folder, std::string_view name);

// The folder `name` inside `folder`, made when missing; none (and `why`) when the name is not
// plain or something other than a real folder stands there.
std::optional<std::filesystem::path> ownFolder(const std::filesystem::path& folder, std::string_view name,
                                               std::string& why);

// Moves a file that cannot be read aside as <file>.damaged (or .damaged.2, ... when that is
// taken), so that the file written in its place loses none of it. Returns the new path, or
// empty when no name was free or the move failed.
std::filesystem::path keepDamaged(const std::filesystem::path& file);

}  // namespace platform
