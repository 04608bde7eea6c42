// The host log: every line goes to stderr and to any registered sink; the last lines are kept
// so that tests and the script runner can look for a line. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { info, warning, error };

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
// Outside text in quotes, with any byte that could break a line or is not UTF-8 escaped.
std::string quoted(std::string_view text);
void write(Level level, std::string_view line);

// A sink sees every line as it is written (on the writing thread). Returns an id for removeSink.
using Sink = std::function<void(Level, const std::string&)>;
int addSink(Sink sink);
void removeSink(int id);

// The most recent lines (at most a few thousand), oldest first.
std::vector<std::string> recentLines();
bool contains(std::string_view text);
void clearRecent();

// Quiet mode stops the copy to stderr (tests keep their output readable); sinks still run.
void setEcho(bool toStderr);

}  // namespace platform::log
