/*
 * Turns the program's arguments into an Options record in one pass from left to right, and holds
 * the usage text. Options that take a value consume the following argument too, and a bare word
 * becomes the record file. The first mistake stops the pass with a reason in `error`, which is
 * otherwise left untouched, so callers test the result and not the string. A repeated option
 * overwrites its earlier value.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one with a leading dash, and moves `i` onto it so
    // that the loop does not read it again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
    else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (a == "--config-dir") { if (!value(o.configDir)) return std::nullopt; }
    else if (a == "--seed") {
      std::string text;
      if (!value(text)) return std::nullopt;
      uint64_t seed = 0;
      // Overflow comes back in `ec`; comparing `end` refuses trailing text, so 12x fails rather
      // than giving 12.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (ec != std::errc() || end != text.data() + text.size()) {
        error = "--seed needs a whole number from 0 to 18446744073709551615";
        return std::nullopt;
      }
      o.seed = seed;
    }
    else if (!a.empty() && a[0] != '-' && o.recordFile.empty()) o.recordFile = a;
    else {
      // Reached by an empty argument, an unrecognised dash word, or a second bare word.
      error = a.empty() || a[0] == '-' ? "unknown option " + a : "only one FILE may be named: " + a;
      return std::nullopt;
    }
  }
  return o;
}

std::string usage() {
  return "usage: quorvath [options] [FILE]\n"
         "  FILE               a PGN or FEN file (a regular file of at most 4 MiB): the game opens\n"
         "                     on the game screen with it as a two-people match, a PGN's moves\n"
         "                     replayed (its first game), as pasting it with Ctrl+V would\n"
         "  --headless         run without a window (simulated time, 1/60 s a frame)\n"
         "  --script FILE      run the commands of FILE, then exit (0 done, 1 failed expectation, 2 bad line)\n"
         "  --scene NAME       first scene (default: main)\n"
         "  --data-dir DIR     saved games and history (default: $XDG_DATA_HOME/quorvath)\n"
         "  --config-dir DIR   preferences (default: $XDG_CONFIG_HOME/quorvath)\n"
         "  --seed N           repeatable random draws (Chess960 start, reply delay): replays a match exactly\n"
         "  --help             this text\n"
         "  --version          the version\n";
}

}  // namespace app
