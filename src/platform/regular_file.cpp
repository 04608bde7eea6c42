/*
 * Reads a file in pieces after checking its type and size, and reports failure as an outcome with
 * a reason instead of throwing one. The checks use the open descriptor, not the path, so they
 * apply to the very file that is read.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

RegularFileRead readRegularFile(const std::filesystem::path& path, size_t largest) {
  using Outcome = RegularFileRead::Outcome;
  RegularFileRead result;
  // Drops what was read so far, so a failed result never carries part of a file.
  auto fail = [&result](Outcome outcome, std::string why) {
    result.outcome = outcome;
    result.text.clear();
    result.why = std::move(why);
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    fail(errno == ENOENT ? Outcome::missing : Outcome::unreadable, std::strerror(errno));
    return result;
  }
  const std::string tooLarge = "larger than " + std::to_string(largest) + " bytes";
  struct stat info {};
  // Assumed until a check fails; any other outcome keeps the read loop from running.
  result.outcome = Outcome::read;
  if (::fstat(fd, &info) != 0) fail(Outcome::unreadable, std::strerror(errno));
  else if (!S_ISREG(info.st_mode)) fail(Outcome::notARegularFile, S_ISDIR(info.st_mode) ? "a folder" : "not a regular file");
  else if (static_cast<size_t>(info.st_size) > largest) fail(Outcome::tooLarge, tooLarge);
  char buffer[4096];
  while (result.outcome == Outcome::read) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data arrived, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(Outcome::unreadable, std::strerror(errno));
    if (n <= 0) break;
    // The size can grow while the file is read.
    if (result.text.append(buffer, static_cast<size_t>(n)).size() > largest) fail(Outcome::tooLarge, tooLarge);
  }
  ::close(fd);
  return result;
}

}  // namespace platform
