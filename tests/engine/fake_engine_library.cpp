/*
 * Stands in for the engine library with three plain functions that log each call into one
 * process-wide record and answer from functions a test supplies. Each entry point runs the test's
 * hook first, then takes the mutex to log the call and copy the scripted function, and runs that
 * copy after unlocking. The rest gives tests a clock that advances only by the sleeps asked of it,
 * and a polling wait for work on other threads.
 */
#include "engine/fake_engine_library.h"

#include <cstring>
#include <thread>

namespace engine::fakes {
namespace {

void announce(const std::string& call) {
  // The hook is copied under the lock but runs after its release, so it may block or call
  // commandsCopy() without deadlocking on the mutex, which is not recursive.
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(fakeEngine().mutex);
    hook = fakeEngine().beforeCall;
  }
  if (hook) hook(call);
}

void copyOut(const std::string& text, char* str, int len) {
  if (!str || len <= 0) return;
  // One byte is kept for the terminator: "readyok" with len 5 becomes "read" plus '\0'.
  size_t n = std::min(text.size(), size_t(len - 1));
  std::memcpy(str, text.data(), n);
  str[n] = '\0';
}

void fakeInit() {
  announce("init");
  std::lock_guard lock(fakeEngine().mutex);
  fakeEngine().calls.push_back("init");
}

void fakeCommand(const char* command, char* str, int len) {
  announce(std::string("command ") + command);
  FakeEngine& fake = fakeEngine();
  std::function<std::string(const std::string&)> reply;
  {
    std::lock_guard lock(fake.mutex);
    fake.commands.push_back(command);
    fake.replyLengths.push_back(len);
    fake.calls.push_back(std::string("command ") + command);
    reply = fake.reply;
  }
  std::string text = command;
  copyOut(reply ? reply(text) : (text == "isready" ? "readyok" : ""), str, len);
}

int fakeBestMove(int action, char* str, int len) {
  announce("bestMove " + std::to_string(action));
  FakeEngine& fake = fakeEngine();
  std::function<std::string()> answer;
  {
    std::lock_guard lock(fake.mutex);
    fake.calls.push_back("bestMove " + std::to_string(action));
    answer = fake.answer;
  }
  // Other actions are only logged. With action 1, an empty line also gives 0 and leaves the buffer
  // untouched.
  if (action != 1) return 0;
  std::string line = answer ? answer() : std::string();
  if (line.empty()) return 0;
  copyOut(line, str, len);
  return 1;
}

}  // namespace

void FakeEngine::reset() {
  std::lock_guard lock(mutex);
  commands.clear();
  replyLengths.clear();
  calls.clear();
  reply = nullptr;
  answer = nullptr;
  beforeCall = nullptr;
}

std::vector<std::string> FakeEngine::commandsCopy() {
  std::lock_guard lock(mutex);
  return commands;
}

std::vector<int> FakeEngine::replyLengthsCopy() {
  std::lock_guard lock(mutex);
  return replyLengths;
}

std::vector<std::string> FakeEngine::callsCopy() {
  std::lock_guard lock(mutex);
  return calls;
}

FakeEngine& fakeEngine() {
  static FakeEngine* fake = new FakeEngine;  // outlives detached workers
  return *fake;
}

EngineLibrary fakeLibrary() {
  EngineLibrary library;
  library.uciInit = fakeInit;
  library.uciCommand = fakeCommand;
  library.bestMove = fakeBestMove;
  return library;
}

Timing FakeTime::timing() {
  Timing t;
  // Both lambdas capture this, so the FakeTime must outlive every copy of the Timing.
  t.sleep = [this](std::chrono::milliseconds d) {
    std::lock_guard lock(mutex);
    sleeps.push_back(d);
    now += d;
  };
  t.now = [this] {
    std::lock_guard lock(mutex);
    return now;
  };
  return t;
}

std::vector<std::chrono::milliseconds> FakeTime::sleepsCopy() {
  std::lock_guard lock(mutex);
  return sleeps;
}

bool eventually(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace engine::fakes
