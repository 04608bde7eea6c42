/*
 * Keeps one event loop running on its own thread until shutdown lets it run out of work; an
 * exception from a handler is logged and the loop resumes.
 */
#include "link/io_thread.h"

#include "platform/log.h"

namespace devicelink {

IoThread::IoThread(std::string name) : name_(std::move(name)), work_(asio::make_work_guard(io_)) {
  thread_ = std::thread([this] {
    for (;;) {
      try {
        io_.run();
        return;
      } catch (const std::exception& e) {
        platform::log::error(name_ + ": I/O thread error: " + e.what());
      }
    }
  });
}

IoThread::~IoThread() { shutdown({}); }

void IoThread::shutdown(std::function<void()> finalStep) {
  if (!thread_.joinable()) return;
  // Posted while the work guard still holds the loop open, so the step cannot miss it.
  if (finalStep) asio::post(io_, std::move(finalStep));
  work_.reset();
  thread_.join();
}

}  // namespace devicelink
