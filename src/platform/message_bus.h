// The message bus: any thread posts (object name, operation, text); the runtime delivers each
// message on the main thread between frames to every component of the object of that name in the
// open scene, in the order posted. This is how plug-ins and service callbacks answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::messages {

struct Message {
  std::string objectName;
  std::string operation;
  std::string text;
  std::function<void()> call;  // set for a typed post (post.h): runs instead of a by-name delivery
};

// Thread-safe.
void post(std::string objectName, std::string operation, std::string text = {});
namespace detail {
// Thread-safe. Queues a call among the messages, for post.h.
void postCall(std::function<void()> call);
}  // namespace detail

// Run on the posting thread after each post, so that a main loop resting between frames wakes
// for the message (the window backend sets it). Thread-safe; an empty function removes it.
void setWaker(std::function<void()> wake);
// Runs the waker without a message: for a thread that publishes through shared state the main
// loop reads (the engine's answer), so that a resting loop looks at once. Thread-safe.
void wake();

// Runtime only: takes every message posted so far.
std::vector<Message> takeAll();
void clear();

}  // namespace platform::messages
