// Collects what the plug-ins post on the message bus, waiting a bounded time for an event.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_bus.h"

namespace link_test {

class BusWatch {
 public:
  // Waits up to `limit` for an event of that operation to the object; takes it off the list.
  std::optional<platform::messages::Message> waitFor(const std::string& object, const std::string& operation,
                                                     std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      take();
      for (auto it = seen_.begin(); it != seen_.end(); ++it) {
        if (it->objectName == object && it->operation == operation) {
          auto m = *it;
          seen_.erase(it);
          return m;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Everything seen so far, in order.
  std::vector<std::string> operations() {
    take();
    std::vector<std::string> out;
    for (auto& m : seen_) out.push_back(m.objectName + "." + m.operation);
    return out;
  }

 private:
  // As the runtime does, a posted call runs (the plug-ins count what the game has taken by them).
  void take() {
    for (auto& m : platform::messages::takeAll()) {
      if (m.call) m.call();
      else seen_.push_back(std::move(m));
    }
  }

  std::vector<platform::messages::Message> seen_;
};

}  // namespace link_test
