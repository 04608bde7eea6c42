// The I/O thread of one plug-in: an Asio event loop on a thread of its own. Work is handed to it
// with post(); the destructor lets the posted shutdown step run, waits for every pending
// operation to end (their sockets must have been closed by then) and joins.
#pragma once

#include <asio.hpp>
#include <functional>
#include <string>
#include <thread>

namespace devicelink {

class IoThread {
 public:
  explicit IoThread(std::string name);
  ~IoThread();
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;

  asio::io_context& context() { return io_; }
  // Any thread; `work` runs on the I/O thread.
  template <class F>
  void post(F&& work) {
    asio::post(io_, std::forward<F>(work));
  }
  // Runs `finalStep` on the I/O thread (it closes the sockets), then waits for the loop to end.
  void shutdown(std::function<void()> finalStep);

 private:
  std::string name_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

}  // namespace devicelink
