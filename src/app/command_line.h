// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::string script;       // empty: play interactively
  std::string scene = "main";
  std::string dataDir;      // empty: the user's data folder
  std::string configDir;    // empty: the user's config folder
  std::optional<uint64_t> seed;  // every random draw of the game repeatable
  std::string recordFile;   // a PGN or FEN file to open as a two-people match, or empty
  bool help = false;
  bool version = false;
};

// Parses argv (without the program name). An error gives nothing and a reason.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
