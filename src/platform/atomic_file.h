// Writing a whole file so that a crash leaves either the old file or the new one, never half.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes to a temporary file beside the target, syncs it, then renames it over the target.
// Creates missing parent folders. Logs and returns false on failure.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
