/*
 * Opens first and then checks the open descriptor, so the file that is checked is the file that is
 * read, even if the path changes hands in between. Once the file is open, the outcome steers each
 * step: work goes on while it is `read`, and a failure drops the text, notes the reason and falls
 * through to the one close.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

RegularFileRead readRegularFile(const std::filesystem::path& path, size_t largest) {
  return readRegularFileAt(AT_FDCWD, path.c_str(), largest, true);
}

RegularFileRead readRegularFileAt(int folder, const char* name, size_t largest, bool followLinks) {
  using Outcome = RegularFileRead::Outcome;
  RegularFileRead result;
  auto fail = [&result](Outcome outcome, std::string why) {
    result.outcome = outcome;
    result.text.clear();
    result.why = std::move(why);
  };
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    if (errno == ENOENT) fail(Outcome::missing, std::strerror(errno));
    else if (errno == ELOOP && !followLinks) fail(Outcome::notARegularFile, "a symbolic link");
    else fail(Outcome::unreadable, std::strerror(errno));
    return result;
  }
  const std::string tooLarge = "larger than " + std::to_string(largest) + " bytes";
  struct stat info {};
  result.outcome = Outcome::read;
  if (::fstat(fd, &info) != 0) fail(Outcome::unreadable, std::strerror(errno));
  else if (!S_ISREG(info.st_mode)) fail(Outcome::notARegularFile, S_ISDIR(info.st_mode) ? "a folder" : "not a regular file");
  else if (static_cast<size_t>(info.st_size) > largest) fail(Outcome::tooLarge, tooLarge);
  // Read in one go what the size promises; one more byte tells whether the file grew meanwhile.
  size_t used = 0;
  // For a file of 10 bytes under a larger limit the buffer is 11: the first read gives 10, the
  // next returns 0 and ends the loop.
  if (result.outcome == Outcome::read) result.text.resize(std::min(static_cast<size_t>(info.st_size), largest) + 1);
  while (result.outcome == Outcome::read) {
    // A count above `largest` has already ended the loop, so a full buffer can still grow here; a
    // read of 0 bytes would look like the end.
    if (used == result.text.size()) result.text.resize(std::min(result.text.size() * 2, largest + 1));
    ssize_t n = ::read(fd, result.text.data() + used, result.text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(Outcome::unreadable, std::strerror(errno));
    if (n <= 0) break;
    used += static_cast<size_t>(n);
    if (used > largest) fail(Outcome::tooLarge, tooLarge);
  }
  if (result.outcome == Outcome::read) result.text.resize(used);
  ::close(fd);
  return result;
}

}  // namespace platform
