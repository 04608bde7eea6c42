// Stockfish as a child process: started without a shell, fed and read through a Unix socket
// pair standing in for its stdin and stdout, with a reader thread that collects its lines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace chess {

// The program to run: $QUORVATH_ENGINE if set, else "stockfish" on PATH, else
// /usr/games/stockfish. Empty when none of them is an executable file.
std::string findStockfish();

class StockfishProcess {
 public:
  // Starts the program; returns null and a reason when it cannot run. Does not wait for it.
  static std::unique_ptr<StockfishProcess> start(const std::string& path, std::string* error);
  // Kills and reaps the child, ends the reader thread.
  ~StockfishProcess();
  StockfishProcess(const StockfishProcess&) = delete;
  StockfishProcess& operator=(const StockfishProcess&) = delete;

  // Writes one line (a line end is added). False when the child has gone, or has not taken the
  // line within a second (it no longer reads). Never raises SIGPIPE.
  bool send(std::string_view line);

  // What the reader thread has seen so far. Non-blocking, any thread.
  bool uciOk() const;
  bool exited() const;
  // The last "bestmove" line since the previous take, if any.
  std::optional<std::string> takeBestMove();
  // The "info ... multipv" lines since the previous take, oldest first.
  std::vector<std::string> takeCandidateLines();
  // Waits until a "bestmove" line is there to take, the child has gone or `limit` has passed;
  // whether a line is there. For callers on a thread of their own, never the main thread.
  bool waitBestMove(std::chrono::milliseconds limit);

  pid_t pid() const { return pid_; }

 private:
  StockfishProcess(pid_t pid, int fd);
  void readLoop();
  void takeLine(std::string_view line);

  pid_t pid_;
  int fd_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool uciOk_ = false;
  bool exited_ = false;
  std::optional<std::string> bestMove_;
  std::vector<std::string> candidateLines_;
  std::thread reader_;
};

}  // namespace chess
