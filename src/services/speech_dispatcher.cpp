// The desktop speaker: libspeechd on a worker thread. Connecting can take a while (the library
// may start the service), and a busy socket must not cost a frame, so the main thread only puts
// texts in a queue.
#include <libspeechd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/log.h"
#include "services/speaker.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace services {
namespace {

class SpeechDispatcher final : public Speaker {
 public:
  explicit SpeechDispatcher(std::string address) : worker_([this, address] { run(address); }) {}
  ~SpeechDispatcher() override {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }

  State state() const override { return state_.load(std::memory_order_acquire); }

  void say(const std::string& text, const std::string& language, bool interrupt) override {
    if (text.empty() || state() == State::missing) return;
    {
      std::lock_guard lock(mutex_);
      // An interrupting text makes the ones not yet sent stale too.
      if (interrupt) queue_.clear();
      queue_.push_back({text, language, interrupt});
    }
    wake_.notify_one();
  }

 private:
  void run(const std::string& address) {
    char* error = nullptr;
    SPDConnectionAddress* where = address.empty() ? nullptr : parseAddress(address);
    // Only the session's own service is started on demand; a named one must be running.
    SPDConnection* connection =
        spd_open2("quorvath", "game", nullptr, SPD_MODE_SINGLE, where, address.empty() ? 1 : 0, &error);
    if (where) SPDConnectionAddress__free(where);
    if (!connection) {
      platform::log::warning(std::string("Speech is unavailable: ") + (error ? error : "no speech-dispatcher"));
      free(error);
      state_.store(State::missing, std::memory_order_release);
      return;
    }
    free(error);
    state_.store(State::ready, std::memory_order_release);
    std::string language;
    for (;;) {
      Request next;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (closing_) break;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      if (next.language != language) {
        language = next.language;
        spd_set_language(connection, language.c_str());
      }
      if (next.interrupt) spd_cancel(connection);  // this connection's own texts only
      if (spd_say(connection, SPD_MESSAGE, next.text.c_str()) < 0) platform::log::warning("Speech request failed");
    }
    spd_close(connection);
  }

  static SPDConnectionAddress* parseAddress(const std::string& address) {
    const std::string prefix = "unix_socket:";
    if (address.compare(0, prefix.size(), prefix) != 0) return nullptr;
    auto* where = static_cast<SPDConnectionAddress*>(calloc(1, sizeof(SPDConnectionAddress)));
    where->method = SPD_METHOD_UNIX_SOCKET;
    where->unix_socket_name = strdup(address.substr(prefix.size()).c_str());
    return where;
  }

  std::atomic<State> state_{State::opening};
  std::mutex mutex_;
  std::condition_variable wake_;
  struct Request {
    std::string text, language;
    bool interrupt = false;
  };
  std::deque<Request> queue_;
  bool closing_ = false;
  std::thread worker_;  // last: it starts once the rest is built
};

}  // namespace

std::shared_ptr<Speaker> makeSpeechDispatcher(const std::string& address) {
  return std::make_shared<SpeechDispatcher>(address);
}

ServiceSlot<Speaker>& speaker() {
  static ServiceSlot<Speaker> slot([] { return makeSpeechDispatcher(); });
  return slot;
}

std::string speechLanguage() {
  static constexpr const char* codes[] = {"it", "en", "de"};
  const int index = settings::Lang::myLangIndex();
  return index >= 0 && index < 3 ? codes[index] : "en";
}

void readAloud(const std::string& text, bool interrupt) {
  if (!settings::features::readAloud || text.empty()) return;
  speaker().get().say(text, speechLanguage(), interrupt);
}

}  // namespace services
