// Writing a whole file so that a crash leaves either the old file or the new one, never half.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes to a temporary file beside the target, syncs it, then renames it over the target.
// A target that is a symbolic link stays one: the file it leads to is written, in its own folder.
// Whatever it leads to must be a regular file or nothing yet: a device, a FIFO or a folder there
// is left alone. Creates missing parent folders. Logs and returns false on failure.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The file `path` leads to through any symbolic links (up to 40 of them), whether or not that
// file exists yet. A path that is no link comes back as it is.
std::filesystem::path followLinks(const std::filesystem::path& path);

// Removes the temporary files that writes of `target` left behind when their process died
// before renaming them. Temporaries of processes still running are left alone.
void removeStaleTemporaries(const std::filesystem::path& target);

}  // namespace platform
