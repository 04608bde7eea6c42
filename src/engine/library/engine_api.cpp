// The C functions the game calls; the only symbols the shared library exports.
#include <cstring>
#include <exception>
#include <string>

#include "engine/library/engine_session.h"
#include "engine/library/library_log.h"

#define CHESS_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Copies a reply into the caller's buffer, always NUL-terminated within len. A reply that does
// not fit is cut after its last space that fits, so no move is cut in half.
void copyReply(const std::string& reply, char* str, int len) {
  if (!str || len <= 0) return;
  size_t room = size_t(len) - 1;
  size_t n = reply.size();
  if (n > room) {
    size_t space = room == 0 ? std::string::npos : reply.rfind(' ', room - 1);
    n = space == std::string::npos ? 0 : space + 1;
  }
  std::memcpy(str, reply.data(), n);
  str[n] = '\0';
}

}  // namespace

CHESS_ENGINE_EXPORT void uciInit() {
  try {
    chess::EngineSession::instance().init();
  } catch (const std::exception& e) {
    chess::libraryLog(std::string("uciInit failed: ") + e.what());
  }
}

// Not one of the three: starts Stockfish early, for the first uciInit to take over.
CHESS_ENGINE_EXPORT void uciStartAhead() {
  try {
    chess::EngineSession::instance().startAhead();
  } catch (const std::exception& e) {
    chess::libraryLog(std::string("uciStartAhead failed: ") + e.what());
  }
}

CHESS_ENGINE_EXPORT void uciCommand(const char* command, char* str, int len) {
  copyReply("", str, len);
  if (!command) return;
  try {
    copyReply(chess::EngineSession::instance().command(command), str, len);
  } catch (const std::exception& e) {
    chess::libraryLog(std::string("command failed: ") + e.what());
  }
}

CHESS_ENGINE_EXPORT int bestMove(int action, char* str, int len) {
  try {
    auto& session = chess::EngineSession::instance();
    if (action == 0) {
      session.discardAnswer();
      return 0;
    }
    if (action != 1) return 0;
    auto line = session.answer();
    if (!line) return 0;
    copyReply(*line, str, len);
    return 1;
  } catch (const std::exception& e) {
    chess::libraryLog(std::string("bestMove failed: ") + e.what());
    return 0;
  }
}
