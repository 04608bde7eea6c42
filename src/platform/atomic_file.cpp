/*
 * Replaces a file whole by filling a temporary in the same folder and renaming it over the target.
 * The temporary's name ends in the writer's pid, which lets removeStaleTemporaries() tell
 * leftovers of dead processes from writes in progress. Since that name is the same for every write
 * of one target in a process, such writes must not overlap.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/log.h"

namespace platform {
namespace {

constexpr std::string_view temporaryMark = ".tmp";
constexpr int mostLinksFollowed = 40;

std::filesystem::path temporaryFor(const std::filesystem::path& target, pid_t pid) {
  std::filesystem::path temp = target;
  temp += std::string(temporaryMark) + std::to_string(pid);
  return temp;
}

// The pid of a temporary file of `target` named like temporaryFor's, or 0.
pid_t temporaryOwner(const std::filesystem::path& target, const std::filesystem::path& candidate) {
  const std::string prefix = target.filename().string() + std::string(temporaryMark);
  const std::string name = candidate.filename().string();
  // At most nine digits are accepted, so the sum below cannot overflow a 32-bit pid. For target
  // "a.dat", "a.dat.tmp42" gives 42, while "a.dat.tmp" and "a.dat.tmp4x" give 0.
  if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() - prefix.size() > 9) return 0;
  pid_t pid = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

}  // namespace

std::filesystem::path followLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  std::error_code ec;
  // The limit ends a cycle such as a -> b -> a. A link to a file that does not exist yet ends the
  // loop with that file's path.
  for (int i = 0; i < mostLinksFollowed && std::filesystem::is_symlink(current, ec); ++i) {
    std::filesystem::path next = std::filesystem::read_symlink(current, ec);
    if (ec) break;
    // A relative link counts from the folder holding the link: /a/l pointing to ../b/f becomes
    // /a/../b/f.
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

void removeStaleTemporaries(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    pid_t owner = temporaryOwner(target, entry.path());
    if (owner <= 0 || !entry.is_regular_file(ec)) continue;
    // Signal 0 delivers nothing and just tests whether the process exists; EPERM means it does,
    // under another user. Our own pid counts as stale, so this must not run during a write of the
    // same target.
    if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM)) continue;  // still running
    if (std::filesystem::remove(entry.path(), ec))
      log::info("Removed a temporary file left by an interrupted write: " + entry.path().string());
  }
}

bool writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
  const std::filesystem::path target = followLinks(requested);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::path temp = temporaryFor(target, ::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::error("Cannot write " + target.string() + ": " + std::strerror(errno));
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    // A signal may interrupt the call before anything is written; that is a retry, not a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log::error("Cannot write " + target.string() + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  bool ok = ::fsync(fd) == 0;
  // close() stands on the left of && so that it runs even after a failed fsync().
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    log::error("Cannot replace " + target.string() + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
