// A player process of the ladder: this same program started with "--player PLAYER", spoken to one
// line at a time through pipes.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace ladder {

class Child {
 public:
  // Starts `program --player playerName`; its error output goes to `errorLog` (or nowhere).
  Child(const std::string& program, const std::string& playerName, const std::string& errorLog);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Sends one line and returns the one-line answer; throws when the player has gone.
  std::string ask(const std::string& line);

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace ladder
