#include "storage/storage_handler.h"

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/own_files.h"

namespace storage {
namespace {

std::string entryOf(const std::string& fileName) { return fileName + ".bin"; }

// The name, not only "<name>.bin", must be plain: an empty key would otherwise name ".bin".
bool acceptName(const std::string& fileName) {
  if (platform::isPlainName(fileName)) return true;
  platform::log::error("Saved file " + platform::log::quoted(fileName) + " refused: the name is refused (only letters, digits, '_', '-' and '.', without \"..\")");
  return false;
}

std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Before a save takes the place of a file that holds no object of the kind being saved, that file
// is kept aside; false when it could not be, so that it is not written over. A file that is not
// there, or not a regular file, is not the save's to keep.
bool keepIfNotReadableAs(const std::string& fileName, size_t kind) {
  using Outcome = platform::RegularFileRead::Outcome;
  auto file = readStoredFile(fileName);
  if (file.outcome == Outcome::missing || file.outcome == Outcome::notARegularFile) return true;
  if (file.outcome != Outcome::read) return keepDamagedFile(fileName, file.why);
  auto decoded = decodeStoredObject(bytesOf(file.text));
  if (!decoded.object) return keepDamagedFile(fileName, decoded.error);
  if (decoded.object->index() != kind) return keepDamagedFile(fileName, "it holds another kind of object");
  return true;
}

}  // namespace

std::filesystem::path StorageHandler::pathOf(const std::string& fileName) {
  return platform::folders::data() / entryOf(fileName);
}

platform::RegularFileRead readStoredFile(const std::string& fileName) {
  if (!acceptName(fileName)) return {platform::RegularFileRead::Outcome::notARegularFile, {}, "the name is refused"};
  return platform::readOwnFile(platform::folders::data(), entryOf(fileName), StorageHandler::kMaxFileBytes);
}

void reportUnreadable(const std::string& fileName, const std::string& why) {
  platform::log::warning("Saved file " + entryOf(fileName) + " read as missing: " + why);
}

bool keepDamagedFile(const std::string& fileName, const std::string& why) {
  const auto kept = platform::keepDamaged(StorageHandler::pathOf(fileName));
  if (kept.empty()) {
    platform::log::error("Saved file " + entryOf(fileName) + " cannot be read (" + why +
                         ") and could not be kept aside, so it is not written over");
    return false;
  }
  platform::log::warning("Saved file " + entryOf(fileName) + " cannot be read (" + why + "); kept as " + kept.string());
  return true;
}

bool StorageHandler::saveData(const StoredObject& objectToSave, const std::string& fileName) {
  if (!acceptName(fileName) || !keepIfNotReadableAs(fileName, objectToSave.index())) return false;
  return saveEncoded(encodeStoredObject(objectToSave), fileName);
}

bool saveEncoded(std::span<const uint8_t> bytes, const std::string& fileName) {
  if (!acceptName(fileName)) return false;
  const auto written = platform::writeOwnFile(platform::folders::data(), entryOf(fileName),
                                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written) {
    platform::log::error("Saved file " + entryOf(fileName) + " not written; the previous one is kept");
    return false;
  }
  // A save cut short by a crash or a kill leaves its temporary file behind; once a save of that
  // name has succeeded, those of processes that are gone are removed.
  platform::removeStaleTemporaries(StorageHandler::pathOf(fileName));
  return true;
}

std::optional<StoredObject> StorageHandler::loadData(const std::string& fileName) {
  using Outcome = platform::RegularFileRead::Outcome;
  auto file = readStoredFile(fileName);
  if (file.outcome == Outcome::missing) return std::nullopt;
  if (file.outcome != Outcome::read) {
    reportUnreadable(fileName, file.why);
    return std::nullopt;
  }
  auto decoded = decodeStoredObject(bytesOf(file.text));
  if (!decoded.object) {
    reportUnreadable(fileName, decoded.error);
    return std::nullopt;
  }
  return std::move(decoded.object);
}

void StorageHandler::deleteFile(const std::string& fileName) {
  if (acceptName(fileName)) platform::removeOwnFile(platform::folders::data(), entryOf(fileName));
}

bool StorageHandler::existFile(const std::string& fileName) {
  return platform::isPlainName(fileName) && platform::isOwnFile(platform::folders::data(), entryOf(fileName));
}

}  // namespace storage
