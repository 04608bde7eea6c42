// StorageHandler: the files of the private data folder, each holding one stored object as
// "<name>.bin". Synchronous, main thread only; no file stays open between calls.
//
// Writes are atomic (a temporary file beside the target, flushed, renamed over it), so a crash,
// a kill or a full disk during a save leaves the previous file whole. A file that cannot be read
// or decoded is logged with its name and the reason and reads as missing.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "storage/stored_object.h"

namespace storage {

class StorageHandler {
 public:
  // Larger files are not read: the history grows about 32 bytes a match.
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;

  // Replaces the file with the encoding of the object. A failure is logged; returns whether the
  // new file is in place.
  static bool saveData(const StoredObject& objectToSave, const std::string& fileName);
  // The object in the file; none when it is missing, unreadable or not a stored object.
  static std::optional<StoredObject> loadData(const std::string& fileName);
  // Removes the file; a missing file is no error.
  static void deleteFile(const std::string& fileName);
  static bool existFile(const std::string& fileName);

  // The data folder, then "/", the name and ".bin".
  static std::filesystem::path pathOf(const std::string& fileName);
};

// loadData that also hands back the bytes of the file it decoded (empty when there is none), for
// a caller that extends them instead of encoding everything again.
std::optional<StoredObject> loadDataAndBytes(const std::string& fileName, std::vector<uint8_t>& bytes);
// saveData of bytes that are already the encoding of a stored object.
bool saveEncoded(std::span<const uint8_t> bytes, const std::string& fileName);

// loadData when the caller wants one kind of object: none also when the file holds another kind.
template <class T>
std::optional<T> loadDataAs(const std::string& fileName) {
  auto object = StorageHandler::loadData(fileName);
  if (!object) return std::nullopt;
  if (auto* value = std::get_if<T>(&*object)) return std::move(*value);
  return std::nullopt;
}

}  // namespace storage
