/*
 * Writes, reads, checks and deletes files by name inside a given folder, and sets damaged ones
 * aside. Names are checked first, and most work then goes through an open descriptor of the
 * folder, so that the steps of one operation act on the same folder even if its path changes
 * meanwhile. Entries are examined without following links, and something other than a regular file
 * is left alone. A write goes to a temporary file, is flushed and then renamed over the target, so
 * a reader finds the old content or the whole new one. Failures come back as outcomes or empty
 * results, and several are logged as well.
 */
#include "platform/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace platform {
namespace {

// Bounds the search for a free name in keepDamaged().
constexpr int mostDamagedCopies = 100;

// An open folder, closed with its scope.
class OpenFolder {
 public:
  // An empty path means the current directory. O_DIRECTORY makes the open fail on something that
  // is not a folder; callers then see a negative fd() and read errno before another call changes
  // it.
  explicit OpenFolder(const std::filesystem::path& folder)
      : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Looser than isPlainName(): spaces and "a..b" pass, but nothing that could lead out of the
// folder. A NUL is refused because c_str() would end the name there and another entry would be
// meant.
bool isEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// What a non-regular entry is, for the log.
const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Why `name` in `folder` must not be written over: empty when it is missing or a regular file.
std::string whatStandsIn(int folder, const std::string& name) {
  struct stat info {};
  // A look that fails for another reason than a missing entry leaves the answer to the write.
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return S_ISREG(info.st_mode) ? std::string() : std::string(kindOf(info.st_mode));
}

// Logs the failure and builds the result from the same reason; `why` is moved out after the log
// line has used it.
FileWrite refused(FileWrite::Outcome outcome, const std::filesystem::path& file, std::string why) {
  if (outcome == FileWrite::Outcome::occupied)
    log::error("Not written: " + file.string() + " is " + why + ", not a file of the game's; it is left as it is");
  else
    log::error("Cannot write " + file.string() + ": " + why);
  return {outcome, std::move(why)};
}

// Creates the temporary file, new: never one that was there, never through a link. A leftover of
// an earlier process with this pid is a regular file or a link and is removed first.
int createTemporary(int folder, const std::string& temp) {
  // O_EXCL makes the call fail if the name exists in whatever form, a dangling link included. A
  // leftover is removed and the creation tried once more, still with O_EXCL, so an entry that
  // appears in between is not opened.
  int fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat info {};
  if (::fstatat(folder, temp.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
    return -1;
  if (::unlinkat(folder, temp.c_str(), 0) != 0) return -1;
  return ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped, and an
// interrupted call is repeated. Empty input skips the loop and leaves an empty file. The fsync()
// comes before the caller's rename, so that the final name is not given to data that has yet to
// reach the disk.
bool writeAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too; otherwise a write that makes no progress would loop forever.
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

bool isPlainName(std::string_view name) {
  // Two dots in a row are refused anywhere, so "a..b" fails while "save.1" and ".save" pass.
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

FileWrite writeOwnFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
  if (!isPlainName(name))
    return refused(FileWrite::Outcome::nameRefused, folder / std::string(name),
                   "the name is refused (only letters, digits, '_', '-' and '.', without \"..\")");
  return writeEntryAtomically(folder, name, bytes);
}

FileWrite writeEntryAtomically(const std::filesystem::path& folder, std::string_view entry, std::string_view bytes) {
  const std::string name(entry);
  const std::filesystem::path file = folder / name;
  if (!isEntryName(name)) return refused(FileWrite::Outcome::nameRefused, file, "not a name inside its folder");
  // The error code is not looked at here: if the folder could not be made, opening it below fails
  // and reports why.
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  OpenFolder dir(folder);
  if (dir.fd() < 0) return refused(FileWrite::Outcome::failed, file, std::string("its folder: ") + std::strerror(errno));
  if (auto what = whatStandsIn(dir.fd(), name); !what.empty()) return refused(FileWrite::Outcome::occupied, file, what);

  // The temporary file lies in the same folder because a rename works within one file system only.
  // For "save" and process 42 its name is "save", the mark and "42", so two processes do not share
  // one.
  const std::string temp = name + std::string(kTemporaryMark) + std::to_string(::getpid());
  int fd = createTemporary(dir.fd(), temp);
  if (fd < 0) return refused(FileWrite::Outcome::failed, file, std::strerror(errno));
  bool ok = writeAll(fd, bytes);
  // Kept now, since close() and unlinkat() may overwrite errno.
  const int writeError = errno;
  // close() stands first so that it runs even after a failed write; its own failure also makes the
  // write count as failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlinkat(dir.fd(), temp.c_str(), 0);
    return refused(FileWrite::Outcome::failed, file, std::strerror(writeError));
  }
  // Looked at again just before the rename, which replaces an entry itself and never what a link
  // leads to; a folder that appears meanwhile makes it fail.
  if (auto what = whatStandsIn(dir.fd(), name); !what.empty()) {
    ::unlinkat(dir.fd(), temp.c_str(), 0);
    return refused(FileWrite::Outcome::occupied, file, what);
  }
  if (::renameat(dir.fd(), temp.c_str(), dir.fd(), name.c_str()) != 0) {
    // The text is taken before unlinkat() can change errno.
    const std::string why = std::strerror(errno);
    ::unlinkat(dir.fd(), temp.c_str(), 0);
    log::error("Cannot replace " + file.string() + ": " + why);
    return {FileWrite::Outcome::failed, why};
  }
  return {FileWrite::Outcome::written, {}};
}

RegularFileRead readOwnFile(const std::filesystem::path& folder, std::string_view name, size_t largest) {
  if (!isPlainName(name)) return {RegularFileRead::Outcome::notARegularFile, {}, "the name is refused"};
  OpenFolder dir(folder);
  if (dir.fd() < 0) {
    // A folder that does not exist means the file is missing too, an ordinary answer; other
    // errors, such as denied access, are reported as unreadable.
    const bool missing = errno == ENOENT;
    return {missing ? RegularFileRead::Outcome::missing : RegularFileRead::Outcome::unreadable, {}, std::strerror(errno)};
  }
  return readRegularFileAt(dir.fd(), std::string(name).c_str(), largest, false);
}

bool isOwnFile(const std::filesystem::path& folder, std::string_view name) {
  if (!isPlainName(name)) return false;
  std::error_code ec;
  // symlink_status() looks at the entry itself, so a link to a regular file gives false, as does a
  // missing entry.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / std::string(name), ec));
}

// True means that the file is not there afterwards: a missing folder or entry counts as success.
// Links, folders and devices are refused and stay.
bool removeOwnFile(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path file = folder / std::string(name);
  if (!isPlainName(name)) {
    log::error("Not deleted: " + file.string() + ": the name is refused");
    return false;
  }
  OpenFolder dir(folder);
  if (dir.fd() < 0) return errno == ENOENT;
  const std::string entry(name);
  if (auto what = whatStandsIn(dir.fd(), entry); !what.empty()) {
    log::error("Not deleted: " + file.string() + " is " + what + ", not a file of the game's; it is left as it is");
    return false;
  }
  if (::unlinkat(dir.fd(), entry.c_str(), 0) == 0 || errno == ENOENT) return true;
  log::error("Cannot delete " + file.string() + ": " + std::strerror(errno));
  return false;
}

// Returns the path of a folder that exists by then, created if need be; `why` is written only when
// nothing is returned.
std::optional<std::filesystem::path> ownFolder(const std::filesystem::path& folder, std::string_view name,
                                               std::string& why) {
  const std::filesystem::path made = folder / std::string(name);
  if (!isPlainName(name)) {
    why = "the name is refused";
    return std::nullopt;
  }
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  OpenFolder base(folder);
  if (base.fd() < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  const std::string entry(name);
  // An entry that already exists is no error yet: the look below decides whether it is a real
  // folder. A link to a folder is refused there.
  if (::mkdirat(base.fd(), entry.c_str(), 0755) != 0 && errno != EEXIST) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstatat(base.fd(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISDIR(info.st_mode)) {
    why = std::string(kindOf(info.st_mode)) + ", not a folder of the game's; it is left as it is";
    return std::nullopt;
  }
  return made;
}

// Returns the new path, or an empty one if the file could not be moved or all the names are taken;
// the file then stays where it was.
std::filesystem::path keepDamaged(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1; n <= mostDamagedCopies; ++n) {
    std::filesystem::path kept = file;
    // For "save" the names tried are "save.damaged", "save.damaged.2" and so on up to
    // "save.damaged.100".
    kept += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    // A dangling link counts as taken as well, because the entry itself is examined; a rename
    // would replace it.
    if (std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) continue;
    std::filesystem::rename(file, kept, ec);
    return ec ? std::filesystem::path() : kept;
  }
  return {};
}

}  // namespace platform
