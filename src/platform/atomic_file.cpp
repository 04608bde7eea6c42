/*
 * Writes a whole file through any symbolic links and clears away temporaries left by dead writers.
 * writeFileAtomically resolves the links first, then hands the resolved folder and file name to
 * writeEntryAtomically, so the link itself is not replaced. removeStaleTemporaries follows no
 * links: it scans only the folder of the path it is given.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/log.h"
#include "platform/own_files.h"

namespace platform {
namespace {

constexpr int mostLinksFollowed = 40;

// The pid of a temporary file of `target` named as the atomic writes name them, or 0.
pid_t temporaryOwner(const std::filesystem::path& target, const std::filesystem::path& candidate) {
  const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
  const std::string name = candidate.filename().string();
  // At most nine digits are accepted, so the sum below fits a 32-bit pid_t: 999,999,999 is under
  // 2,147,483,647.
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
  // The bound ends a cycle of links; the path reached by then is returned although it is still a
  // link.
  for (int i = 0; i < mostLinksFollowed && std::filesystem::is_symlink(current, ec); ++i) {
    std::filesystem::path next = std::filesystem::read_symlink(current, ec);
    if (ec) break;
    // A relative link counts from the link's own folder: /a/link holding b/c leads to /a/b/c.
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
    // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does,
    // under another user. A file with this process's own pid is removed, so no write of the target
    // may be under way here.
    if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM)) continue;  // still running
    if (std::filesystem::remove(entry.path(), ec))
      log::info("Removed a temporary file left by an interrupted write: " + entry.path().string());
  }
}

bool writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
  const std::filesystem::path target = followLinks(requested);
  return static_cast<bool>(writeEntryAtomically(target.parent_path(), target.filename().string(), bytes));
}

}  // namespace platform
