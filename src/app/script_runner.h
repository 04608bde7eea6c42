// Runs a script of commands against the running game, one line at a time, with frames between
// them. Exit codes: 0 finished, 1 an expectation failed, 2 a malformed line (or an unusable
// script). Messages name the line number.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace app {

class ScriptRunner {
 public:
  ScriptRunner(platform::Runtime& runtime, std::ostream& out, std::ostream& err);
  // Runs the whole script; returns the exit code.
  int run(std::istream& script);
  // `dump` lines of the running game: "scene" first, then the controller's.
  platform::DumpLines dumpLines() const;

 private:
  struct Failure {
    int code;  // 1 failed expectation, 2 malformed line
    std::string message;
  };
  using Result = std::optional<Failure>;
  using Words = std::vector<std::string>;
  using Command = std::function<Result(const Words& words, const std::string& rest)>;

  void registerCommands();
  Result runLine(const std::string& line);
  void frames(int count);
  std::optional<platform::Vec2> centreOf(const std::string& word) const;
  Result touch(const std::string& name, platform::InputEvent::Kind kind);
  std::optional<std::string> dumpValue(const std::string& key) const;

  platform::Runtime& runtime_;
  std::ostream& out_;
  std::ostream& err_;
  std::map<std::string, Command> commands_;
  bool quit_ = false;
  platform::TimeSpan clockOffset_;
};

}  // namespace app
