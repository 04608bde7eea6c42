// The table of the chess-engine library's C functions: three it must have, and one a library may
// lack. The game loads the real library; tests put a scripted fake in its place.
#pragma once

#include <string>

namespace engine {

struct EngineLibrary {
  void (*uciInit)() = nullptr;
  void (*uciCommand)(const char* command, char* str, int len) = nullptr;
  int (*bestMove)(int action, char* str, int len) = nullptr;
  // Optional: starts the engine early, for the next uciInit to take over.
  void (*uciStartAhead)() = nullptr;
  // Why the table is empty, when it is.
  std::string error;

  bool loaded() const { return uciInit && uciCommand && bestMove; }
};

// Loads libchessEngine.so once per process and returns its table: from $QUORVATH_ENGINE_LIBRARY,
// else next to the executable, else where the build put it. Blocks for the dlopen; any thread.
const EngineLibrary& chessEngineLibrary();

}  // namespace engine
