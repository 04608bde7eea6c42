// The library's whole state behind the three C functions: options, the position of the last
// "position" command, the Stockfish child and the answer of the current search. Every call takes
// one lock, so calls from several threads are safe; none waits for a search.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/library/game_record.h"
#include "engine/library/go_command.h"
#include "engine/library/skill_ladder.h"
#include "engine/library/stockfish_process.h"

namespace chess {

class EngineSession {
 public:
  // The process-wide session. Never destroyed: detached callers may still use it at exit.
  static EngineSession& instance();

  // Starts afresh: ends any Stockfish, resets options and position, starts Stockfish without
  // waiting for it.
  void init();
  // Runs one command line and returns its reply (empty when it has none). Extra commands:
  // "legalmove" lists the legal moves, each followed by a space; "enginestate" answers "ready",
  // "starting", or "unavailable: <reason>" (the library then searches by itself).
  std::string command(std::string_view line);
  // The final line of the current search, once there is one.
  std::optional<std::string> answer();
  void discardAnswer();

 private:
  using Clock = std::chrono::steady_clock;
  enum class Status { starting, ready, unavailable };
  struct Options {
    bool chess960 = false;
    bool ponder = false;
    int threads = 1;
    int skillLevel = 20;
  };

  void pump();
  void startStockfish();
  void sendOptions();
  void processFailed(const std::string& why);
  void stopRunningSearch(bool keepAnswer);
  void go(const GoLimits& limits);
  bool sendSearch();
  void searchOwn(const std::string& why);
  void acceptAnswer(const std::string& line);
  void onDeadline();
  std::string setOption(std::string_view arguments);
  std::string setSeed(std::string_view value);
  std::string stop();
  std::string legalMoves() const;
  std::string stateText() const;

  std::mutex mutex_;
  Options options_;
  GameRecord record_;
  std::unique_ptr<StockfishProcess> process_;
  Status status_ = Status::unavailable;
  std::string statusReason_ = "not started";
  Clock::time_point startedAt_;
  // The current Stockfish search, if any.
  bool searching_ = false;
  bool stopSent_ = false;
  int startsLeft_ = 0;
  GoLimits limits_;
  Position searched_;
  Clock::time_point deadline_;
  std::optional<std::string> answer_;
  // The library's own levels: set when the current search is one of them.
  SkillLadder ladder_;
  std::optional<LevelSearch> levelSearch_;
};

}  // namespace chess
