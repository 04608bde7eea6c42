// Loading the chess-engine library.
#include "engine/engine_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

constexpr const char* libraryName = "libchessEngine.so";

std::vector<std::string> candidatePaths() {
  std::vector<std::string> paths;
  // A non-empty override is the sole candidate: if it cannot be loaded, the other places are not
  // tried.
  if (const char* chosen = std::getenv("QUORVATH_ENGINE_LIBRARY"); chosen && *chosen) {
    paths.emplace_back(chosen);
    return paths;
  }
  std::error_code ec;
  // With the error_code overload a failed read does not throw; it only drops the two paths
  // relative to the executable.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    paths.push_back((self.parent_path() / libraryName).string());
    // Where `cmake --install` puts it: <prefix>/bin/quorvath and <prefix>/lib/quorvath/.
    paths.push_back((self.parent_path().parent_path() / "lib" / "quorvath" / libraryName).string());
  }
#ifdef QUORVATH_ENGINE_LIBRARY_PATH
  paths.emplace_back(QUORVATH_ENGINE_LIBRARY_PATH);
#endif
  return paths;
}

EngineLibrary load() {
  EngineLibrary library;
  std::string errors;
  for (const std::string& path : candidatePaths()) {
    // An absolute path, so dlopen never searches on its own.
    if (path.empty() || path.front() != '/' || !std::filesystem::exists(path)) {
      errors += path + ": not found; ";
      continue;
    }
    // RTLD_NOW makes an unresolved symbol fail here, where the next candidate can still be tried,
    // instead of at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      errors += std::string(dlerror()) + "; ";
      continue;
    }
    // dlsym gives null for a missing name. loaded() ignores uciStartAhead, so callers must check
    // that pointer before using it.
    library.uciInit = reinterpret_cast<void (*)()>(dlsym(handle, "uciInit"));
    library.uciCommand = reinterpret_cast<void (*)(const char*, char*, int)>(dlsym(handle, "uciCommand"));
    library.bestMove = reinterpret_cast<int (*)(int, char*, int)>(dlsym(handle, "bestMove"));
    library.uciStartAhead = reinterpret_cast<void (*)()>(dlsym(handle, "uciStartAhead"));
    if (library.loaded()) return library;
    errors += path + ": the three functions are missing; ";
    // Drops whatever pointers a partial library supplied, so a failed load returns a table with
    // nothing but the error set.
    library = EngineLibrary();
  }
  library.error = "chessEngine library not loaded: " + errors;
  return library;
}

}  // namespace

const EngineLibrary& chessEngineLibrary() {
  // The first call runs load() and concurrent callers wait for it. A failure is kept too, so later
  // calls return the same error without retrying.
  static const EngineLibrary library = load();
  return library;
}

}  // namespace engine
