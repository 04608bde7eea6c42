/*
 * Prints a message by explicit length, since a view need not end in NUL.
 */
#include "engine/library/library_log.h"

#include <cstdio>

namespace chess {

void libraryLog(std::string_view line) {
  std::fprintf(stderr, "[chessEngine] %.*s\n", int(line.size()), line.data());
}

}  // namespace chess
