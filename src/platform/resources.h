// The application's resources by name: a file in the assets folder whose name without its
// extension is the resource name ("lang" is assets/lang.xml). Tests may put text in place of a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::resources {

// The file of a resource, or nothing when no file has that name.
std::optional<std::filesystem::path> find(const std::string& name);
// The whole text of a resource; nothing (and a log line) when it is missing or unreadable.
std::optional<std::string> loadText(const std::string& name);

// Tests: serve this text for the name instead of the file; clearOverrides restores the files.
void overrideText(const std::string& name, std::string text);
void removeOverride(const std::string& name);
void clearOverrides();

}  // namespace platform::resources
