// The host log.
#include "platform/log.h"

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace platform::log {
namespace {

constexpr size_t kKeptLines = 4000;

struct State {
  std::mutex mutex;
  std::deque<std::string> recent;
  std::map<int, Sink> sinks;
  int nextSinkId = 1;
  bool echo = true;
};

// Never destroyed: detached worker threads (a Bluetooth look-up that blocks for seconds) may still
// log while the process's statics are torn down at exit.
State& state() {
  static State* s = new State;
  return *s;
}

const char* prefix(Level level) {
  switch (level) {
    case Level::info: return "";
    case Level::warning: return "warning: ";
    case Level::error: return "error: ";
  }
  return "";
}

}  // namespace

void write(Level level, std::string_view line) {
  std::string text(line);
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(state().mutex);
    auto& s = state();
    s.recent.push_back(text);
    if (s.recent.size() > kKeptLines) s.recent.pop_front();
    if (s.echo) std::fprintf(stderr, "[quorvath] %s%s\n", prefix(level), text.c_str());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  // Sinks run outside the lock so that a sink may log or inspect the log itself.
  for (auto& sink : sinks) sink(level, text);
}

void info(std::string_view line) { write(Level::info, line); }
void warning(std::string_view line) { write(Level::warning, line); }
void error(std::string_view line) { write(Level::error, line); }

std::string quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

int addSink(Sink sink) {
  std::lock_guard lock(state().mutex);
  int id = state().nextSinkId++;
  state().sinks.emplace(id, std::move(sink));
  return id;
}

void removeSink(int id) {
  std::lock_guard lock(state().mutex);
  state().sinks.erase(id);
}

std::vector<std::string> recentLines() {
  std::lock_guard lock(state().mutex);
  return {state().recent.begin(), state().recent.end()};
}

bool contains(std::string_view text) {
  std::lock_guard lock(state().mutex);
  for (const auto& line : state().recent)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void clearRecent() {
  std::lock_guard lock(state().mutex);
  state().recent.clear();
}

void setEcho(bool toStderr) {
  std::lock_guard lock(state().mutex);
  state().echo = toStderr;
}

}  // namespace platform::log
