// A scripted stand-in for the chess-engine library: records every call, answers from a script.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_library.h"
#include "engine/uci.h"

namespace engine::fakes {

struct FakeEngine {
  std::mutex mutex;
  std::vector<std::string> commands;  // every uciCommand text, in order
  std::vector<int> replyLengths;      // the reply buffer's length of each of them
  std::vector<std::string> calls;     // "init", "command <text>", "bestMove <action>"
  // The reply to a command; the default answers "readyok" to "isready".
  std::function<std::string(const std::string&)> reply;
  // The final line, or empty while there is none.
  std::function<std::string()> answer;
  // Runs on the calling thread before every call is recorded, with its entry in `calls`.
  std::function<void(const std::string&)> beforeCall;

  void reset();
  std::vector<std::string> commandsCopy();
  std::vector<std::string> callsCopy();
  std::vector<int> replyLengthsCopy();
};

// The one fake of the process (the table holds plain function pointers).
FakeEngine& fakeEngine();
EngineLibrary fakeLibrary();

// A clock that moves only when a worker sleeps; records the sleeps.
struct FakeTime {
  std::mutex mutex;
  std::chrono::steady_clock::time_point now{};
  std::vector<std::chrono::milliseconds> sleeps;
  Timing timing();
  std::vector<std::chrono::milliseconds> sleepsCopy();
};

// Waits (real time, up to 10 s) until `done` holds.
bool eventually(const std::function<bool()>& done);

}  // namespace engine::fakes
