#include "platform/message_bus.h"

#include <mutex>

namespace platform::messages {
namespace {

std::mutex mutex;
std::vector<Message> pending;

}  // namespace

void post(std::string objectName, std::string operation, std::string text) {
  std::lock_guard lock(mutex);
  pending.push_back({std::move(objectName), std::move(operation), std::move(text), {}});
}

namespace detail {
void postCall(std::function<void()> call) {
  std::lock_guard lock(mutex);
  pending.push_back({{}, {}, {}, std::move(call)});
}
}  // namespace detail

std::vector<Message> takeAll() {
  std::lock_guard lock(mutex);
  std::vector<Message> out;
  out.swap(pending);
  return out;
}

void clear() {
  std::lock_guard lock(mutex);
  pending.clear();
}

}  // namespace platform::messages
