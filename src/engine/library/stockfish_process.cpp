// Stockfish as a child process.
#include "engine/library/stockfish_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace chess {
namespace {

// A link to a program passes, since stat follows it; a directory fails S_ISREG even though its
// execute bit satisfies access.
bool isExecutable(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The first match wins. With PATH "/usr/bin::bin:/opt" it tries /usr/bin, skips the empty entry
// and "bin", then tries /opt.
std::string searchPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    // The last entry needs its own case: npos + 1 wraps to 0, and the loop would read the same
    // entry for ever.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;  // relative PATH entries depend on the cwd
    std::string candidate = std::string(dir) + "/" + name;
    if (isExecutable(candidate)) return candidate;
  }
  return {};
}

// How long a line may wait for a child that does not read its input.
constexpr auto sendLimit = std::chrono::seconds(1);

// Lines longer than this are not Stockfish talking; the excess is dropped.
constexpr size_t maxLine = 64 * 1024;

// The child's pid for the exit handler, so no Stockfish outlives the game.
std::atomic<pid_t> livePid{0};

// The test for a positive pid matters: kill with pid 0 would signal the game's whole process
// group.
void killAtExit() {
  if (pid_t pid = livePid.load(); pid > 0) ::kill(pid, SIGKILL);
}

}  // namespace

std::string findStockfish() {
  // An empty variable counts as unset. A set one is final: if it names no executable, the result
  // is empty and PATH is not tried.
  if (const char* chosen = std::getenv("QUORVATH_ENGINE"); chosen && *chosen)
    return isExecutable(chosen) ? std::string(chosen) : std::string();
  if (std::string found = searchPath("stockfish"); !found.empty()) return found;
  return isExecutable("/usr/games/stockfish") ? "/usr/games/stockfish" : "";
}

std::unique_ptr<StockfishProcess> StockfishProcess::start(const std::string& path, std::string* error) {
  // A static initialiser runs once, so repeated starts register the handler a single time.
  static const bool exitHandler = std::atexit(killAtExit) == 0;
  (void)exitHandler;
  // The parent keeps sockets[0]. The child's end serves as both stdin and stdout, and its dup2
  // copies lose the close-on-exec flag, so they survive exec.
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
    *error = std::string("socketpair failed: ") + std::strerror(errno);
    return nullptr;
  }
  // A close-on-exec pipe tells the parent whether exec worked: it reads errno or end of file.
  int status[2];
  if (::pipe2(status, O_CLOEXEC) != 0) {
    *error = std::string("pipe failed: ") + std::strerror(errno);
    ::close(sockets[0]);
    ::close(sockets[1]);
    return nullptr;
  }
  // Built before fork, because allocating memory in the child of a threaded process could
  // deadlock.
  std::vector<char> pathCopy(path.begin(), path.end());
  pathCopy.push_back('\0');
  char* argv[] = {pathCopy.data(), nullptr};
  pid_t pid = ::fork();
  if (pid == 0) {
    // Child: only async-signal-safe calls from here on.
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(sockets[1], 0);
    ::dup2(sockets[1], 1);
    if (devNull >= 0) ::dup2(devNull, 2);
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], argv);
    int code = errno;
    [[maybe_unused]] ssize_t ignored = ::write(status[1], &code, sizeof code);
    ::_exit(127);
  }
  ::close(sockets[1]);
  ::close(status[1]);
  if (pid < 0) {
    *error = std::string("fork failed: ") + std::strerror(errno);
    ::close(sockets[0]);
    ::close(status[0]);
    return nullptr;
  }
  int code = 0;
  ssize_t got;
  // Ends only because the parent has closed its own copy of the write end. A successful exec
  // closes the child's copy and gives 0 bytes; a failed one delivers errno.
  do got = ::read(status[0], &code, sizeof code);
  while (got < 0 && errno == EINTR);
  ::close(status[0]);
  if (got > 0) {
    ::waitpid(pid, nullptr, 0);
    ::close(sockets[0]);
    *error = "cannot run " + path + ": " + std::strerror(code);
    return nullptr;
  }
  livePid.store(pid);
  return std::unique_ptr<StockfishProcess>(new StockfishProcess(pid, sockets[0]));
}

StockfishProcess::StockfishProcess(pid_t pid, int fd) : pid_(pid), fd_(fd) {
  reader_ = std::thread([this] { readLoop(); });
}

// The order matters: the child is reaped after the kill, shutdown wakes a reader blocked in read,
// and the descriptor is closed only after the join, so its number cannot be reused under the
// reader.
StockfishProcess::~StockfishProcess() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_t expected = pid_;
  // Clears the pid only if it is still this child's; a process started later keeps its entry.
  livePid.compare_exchange_strong(expected, 0);
  ::shutdown(fd_, SHUT_RDWR);
  reader_.join();
  ::close(fd_);
}

bool StockfishProcess::send(std::string_view line) {
  std::string text(line);
  text += '\n';
  const auto giveUp = std::chrono::steady_clock::now() + sendLimit;
  size_t done = 0;
  while (done < text.size()) {
    // MSG_DONTWAIT affects this call alone, so the reader's read on the same socket still blocks.
    // A short write advances `done` and the loop sends the rest.
    ssize_t n = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    // The child's input is full: wait for it to read, but not for ever.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    pollfd writable{fd_, POLLOUT, 0};
    // Only a timeout gives up here; after a poll error or hang-up the next send reports what
    // happened.
    if (left.count() <= 0 || ::poll(&writable, 1, int(left.count())) == 0) return false;
  }
  return true;
}

bool StockfishProcess::uciOk() const {
  std::lock_guard lock(mutex_);
  return uciOk_;
}

bool StockfishProcess::exited() const {
  std::lock_guard lock(mutex_);
  return exited_;
}

std::optional<std::string> StockfishProcess::takeBestMove() {
  std::lock_guard lock(mutex_);
  // The exchange leaves the optional empty; a plain move would leave it holding a moved-from
  // string.
  return std::exchange(bestMove_, std::nullopt);
}

std::vector<std::string> StockfishProcess::takeCandidateLines() {
  std::lock_guard lock(mutex_);
  return std::exchange(candidateLines_, {});
}

bool StockfishProcess::waitBestMove(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so a line that came earlier returns at once. The line
  // stays for takeBestMove.
  changed_.wait_for(lock, limit, [this] { return bestMove_.has_value() || exited_; });
  return bestMove_.has_value();
}

void StockfishProcess::takeLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::lock_guard lock(mutex_);
  // Bounded: a search repeats each candidate once per depth.
  if (line.starts_with("info ") && line.find(" multipv ") != std::string_view::npos && candidateLines_.size() < 100000)
    candidateLines_.emplace_back(line);
  // Nobody is notified, as waitBestMove waits only for a move or the exit; uciOk is there to be
  // polled.
  if (line == "uciok") uciOk_ = true;
  if (line.starts_with("bestmove")) {
    // Replaces a line not yet taken. The search's candidate lines were stored before it, so
    // whoever sees the move can take them too.
    bestMove_ = std::string(line);
    changed_.notify_all();
  }
}

// Reader thread: splits the child's output into lines until the child's end.
void StockfishProcess::readLoop() {
  // Keeps an unfinished line between reads: "bestmove e2" then "e4\n" arrives as one line.
  std::string pending;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the child's end or the destructor's shutdown; an unfinished last line is dropped.
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        takeLine(pending);
        pending.clear();
      } else if (pending.size() < maxLine) {
        pending += buffer[i];
      }
    }
  }
  std::lock_guard lock(mutex_);
  // Set under the mutex and then notified, so a waiter wakes without sitting out its limit.
  exited_ = true;
  changed_.notify_all();
}

}  // namespace chess
