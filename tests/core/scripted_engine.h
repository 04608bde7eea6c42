// The real engine library with scripted search answers: positions and legal moves come from the
// library, every "bestmove" from the script, for tests that need the engine's exact move.
#pragma once

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_library.h"
#include "engine/uci.h"

namespace testing_support {

struct ScriptedAnswers {
  std::mutex mutex;
  std::deque<std::string> moves;
  std::string current;
  std::vector<std::string> options;  // every "setoption" line sent, in order
  std::string lastScore;             // the reply to "lastscore"

  void (*realCommand)(const char*, char*, int) = nullptr;
  static ScriptedAnswers& get() {
    static ScriptedAnswers s;
    return s;
  }
};

inline int scriptedBestMove(int action, char* str, int len) {
  auto& s = ScriptedAnswers::get();
  std::lock_guard lock(s.mutex);
  if (action == 0) {
    s.current.clear();
    if (!s.moves.empty()) {
      s.current = s.moves.front();
      s.moves.pop_front();
    }
    return 0;
  }
  if (s.current.empty() || !str || len <= 0) return 0;
  std::string line = "bestmove " + s.current;
  std::strncpy(str, line.c_str(), static_cast<size_t>(len - 1));
  str[len - 1] = '\0';
  return 1;
}

inline void recordingCommand(const char* command, char* str, int len) {
  auto& s = ScriptedAnswers::get();
  void (*real)(const char*, char*, int) = nullptr;
  {
    std::lock_guard lock(s.mutex);
    if (std::strncmp(command, "setoption", 9) == 0) s.options.push_back(command);
    if (std::strcmp(command, "lastscore") == 0 && str && len > 0) {
      std::strncpy(str, s.lastScore.c_str(), static_cast<size_t>(len - 1));
      str[len - 1] = '\0';
      return;
    }
    real = s.realCommand;
  }
  real(command, str, len);
}

inline std::shared_ptr<engine::Uci> scriptedUci(std::deque<std::string> answers) {
  {
    auto& s = ScriptedAnswers::get();
    std::lock_guard lock(s.mutex);
    s.moves = std::move(answers);
    s.current.clear();
    s.options.clear();
    s.lastScore.clear();
  }
  engine::EngineLibrary table = engine::chessEngineLibrary();
  ScriptedAnswers::get().realCommand = table.uciCommand;
  table.uciCommand = recordingCommand;
  table.bestMove = scriptedBestMove;
  return engine::Uci::create(table);
}

}  // namespace testing_support
