/*
 * Starts a program in a forked process and keeps the parent's ends of two pipes as stdio streams.
 * Each ask() is one round trip: a line goes down, is flushed, and the call blocks until a whole
 * line comes back. The destructor closes both streams before it signals the process and reaps it.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace ladder {

Child::Child(const std::string& program, const std::string& playerName, const std::string& errorLog) {
  int down[2], up[2];
  // Close-on-exec keeps these ends out of other players forked meanwhile; the dup2 copies on 0 and
  // 1 lack the flag and survive execl.
  if (::pipe2(down, O_CLOEXEC) != 0 || ::pipe2(up, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(down[0], 0);
    ::dup2(up[1], 1);
    int err = ::open(errorLog.empty() ? "/dev/null" : errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::execl(program.c_str(), program.c_str(), "--player", playerName.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(down[0]);
  ::close(up[1]);
  to_ = ::fdopen(down[1], "w");
  from_ = ::fdopen(up[0], "r");
}

Child::~Child() {
  if (to_) std::fclose(to_);
  if (from_) std::fclose(from_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string Child::ask(const std::string& line) {
  if (std::fputs((line + "\n").c_str(), to_) < 0 || std::fflush(to_) != 0) throw std::runtime_error("player gone");
  std::string answer;
  for (int c = std::fgetc(from_); c != '\n'; c = std::fgetc(from_)) {
    if (c == EOF) throw std::runtime_error("player gone");
    answer += char(c);
  }
  return answer;
}

}  // namespace ladder
