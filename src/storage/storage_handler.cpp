/*
 * Saves and loads stored objects as files in the data folder. A load goes from the existence check
 * through a size-limited read of the whole file to decoding, and a file that is present but fails
 * to read or decode is logged and gives none. A save hands encoded bytes to the atomic writer and
 * clears out old temporaries only after it succeeds.
 */
#include "storage/storage_handler.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/log.h"

namespace storage {
namespace {

void reportUnreadable(const std::string& fileName, const std::string& why) {
  platform::log::warning("Saved file " + fileName + ".bin read as missing: " + why);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, const std::string& fileName) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    reportUnreadable(fileName, ec.message());
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so a huge file costs no memory; one of exactly
  // kMaxFileBytes still passes.
  if (size > StorageHandler::kMaxFileBytes) {
    reportUnreadable(fileName, std::to_string(size) + " bytes, more than a stored object can be");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(size);
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    reportUnreadable(fileName, std::string("cannot read: ") + std::strerror(errno));
    return std::nullopt;
  }
  return bytes;
}

// A save cut short by a crash or a kill leaves its temporary file ("<name>.bin.tmp<pid>") behind.
// Once a save of that name has succeeded, those of processes that are gone are removed; a live
// process's file is left to it.
void removeStaleTemporaries(const std::string& fileName) {
  const std::string prefix = fileName + ".bin.tmp";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(platform::folders::data(), ec)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::string digits = name.substr(prefix.size());
    // Nine digits at most, so the number fits stol and a 32-bit pid_t; "historyData.bin.tmp4321"
    // leaves "4321", and names with other endings are kept.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and only tests whether the process exists. Failing with another
    // error, such as EPERM, means it does, so its file stays. This process's own leftovers can go,
    // as its save has already finished.
    if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

std::filesystem::path StorageHandler::pathOf(const std::string& fileName) {
  return platform::folders::data() / (fileName + ".bin");
}

bool StorageHandler::saveData(const StoredObject& objectToSave, const std::string& fileName) {
  return saveEncoded(encodeStoredObject(objectToSave), fileName);
}

bool saveEncoded(std::span<const uint8_t> bytes, const std::string& fileName) {
  bool ok = platform::writeFileAtomically(StorageHandler::pathOf(fileName),
                                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!ok) platform::log::error("Saved file " + fileName + ".bin not written; the previous one is kept");
  else removeStaleTemporaries(fileName);
  return ok;
}

std::optional<StoredObject> StorageHandler::loadData(const std::string& fileName) {
  std::vector<uint8_t> bytes;
  return loadDataAndBytes(fileName, bytes);
}

std::optional<StoredObject> loadDataAndBytes(const std::string& fileName, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // A missing file is an ordinary case and returns without a log line, unlike the failures below.
  if (!StorageHandler::existFile(fileName)) return std::nullopt;
  auto read = readWholeFile(StorageHandler::pathOf(fileName), fileName);
  if (!read) return std::nullopt;
  auto decoded = decodeStoredObject(*read);
  if (!decoded.object) {
    reportUnreadable(fileName, decoded.error);
    return std::nullopt;
  }
  // Handed over only after decoding succeeds, so the caller never gets bytes without an object.
  bytes = std::move(*read);
  return std::move(decoded.object);
}

void StorageHandler::deleteFile(const std::string& fileName) {
  std::error_code ec;
  // remove returns false without setting ec when the file is not there, so only real failures are
  // logged.
  std::filesystem::remove(pathOf(fileName), ec);
  if (ec) platform::log::error("Cannot delete " + fileName + ".bin: " + ec.message());
}

bool StorageHandler::existFile(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(fileName), ec);
}

}  // namespace storage
