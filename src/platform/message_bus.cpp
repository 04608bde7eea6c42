/*
 * Appends messages to the current bus and hands them over in one batch. Named messages and posted
 * calls share one list, so their relative order holds. Each function's shared pointer keeps the
 * bus alive through a context switch.
 */
#include "platform/message_bus.h"

#include "platform/host_context.h"

namespace platform::messages {
namespace {

void push(Message message) {
  auto bus = platform::detail::currentBus();
  std::lock_guard lock(bus->mutex);
  bus->pending.push_back(std::move(message));
  // Runs with the mutex held, so a waker that posts to this bus would deadlock.
  if (bus->waker) bus->waker();
}

}  // namespace

void post(std::string objectName, std::string operation, std::string text) {
  push({std::move(objectName), std::move(operation), std::move(text), {}});
}

namespace detail {
void postCall(std::function<void()> call) { push({{}, {}, {}, std::move(call)}); }
}  // namespace detail

void setWaker(std::function<void()> wake) {
  auto bus = platform::detail::currentBus();
  std::lock_guard lock(bus->mutex);
  bus->waker = std::move(wake);
}

void wake() {
  auto bus = platform::detail::currentBus();
  std::lock_guard lock(bus->mutex);
  if (bus->waker) bus->waker();
}

std::vector<Message> takeAll() {
  auto bus = platform::detail::currentBus();
  std::lock_guard lock(bus->mutex);
  std::vector<Message> out;
  // Swapping empties the list under the lock, leaving the messages to be handled outside it.
  out.swap(bus->pending);
  return out;
}

void clear() {
  auto bus = platform::detail::currentBus();
  std::lock_guard lock(bus->mutex);
  bus->pending.clear();
}

}  // namespace platform::messages
