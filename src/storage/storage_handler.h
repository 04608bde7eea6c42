// StorageHandler: the files of the private data folder, each holding one stored object as
// "<name>.bin". Synchronous, main thread only; no file stays open between calls.
//
// Writes are atomic (a temporary file beside the target, flushed, renamed over it), so a crash,
// a kill or a full disk during a save leaves the previous file whole. A file that cannot be read
// or decoded is logged with its name and the reason and reads as missing; before a save takes its
// place it is kept as "<name>.bin.damaged". Only regular files directly in the data folder are
// the game's: a name that is not plain (letters, digits, '_', '-', '.'; no "..") is refused, and a
// symbolic link, device, FIFO or folder standing where a file goes is never read, written through
// or deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/regular_file.h"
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

// The bytes of the file as they are, read only when it is a regular file in the data folder.
platform::RegularFileRead readStoredFile(const std::string& fileName);
// Logs why the file reads as missing.
void reportUnreadable(const std::string& fileName, const std::string& why);
// Keeps the file aside as "<name>.bin.damaged" (logged with `why`), so that the next save loses
// none of it; false (logged) when it could not be, and then nothing may take its place.
bool keepDamagedFile(const std::string& fileName, const std::string& why);
// saveData of bytes that are already the encoding of a stored object, over whatever regular file
// is there.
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
