// The test process's own child processes, read from /proc.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Pids of this process's live (not yet reaped or zombie) Stockfish children.
inline std::vector<pid_t> stockfishChildren() {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream status("/proc/" + std::string(entry->d_name) + "/status");
    std::string line, name, state;
    pid_t parent = 0;
    while (std::getline(status, line)) {
      if (line.starts_with("Name:")) name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.starts_with("State:")) state = line.substr(line.find_first_not_of(" \t", 6));
      if (line.starts_with("PPid:")) parent = std::atoi(line.c_str() + 5);
    }
    if (parent == getpid() && name.starts_with("stockfish") && !state.starts_with("Z")) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

}  // namespace testing_support
