// The library's whole state behind the three C functions: options, the position of the last
// "position" command, the Stockfish child and the answer of the current search. Every call takes
// one lock, so calls from several threads are safe; none waits for a search or for Stockfish:
// what Stockfish may only hear once its running search has ended waits in the session and goes
// out at the first call after that search's final line.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/library/game_record.h"
#include "engine/library/go_command.h"
#include "engine/library/sent_options.h"
#include "engine/library/skill_ladder.h"
#include "engine/library/stockfish_process.h"

namespace chess {

class EngineSession {
 public:
  // The process-wide session. Never destroyed: detached callers may still use it at exit.
  static EngineSession& instance();

  // Starts afresh: ends any Stockfish, resets options and position, starts Stockfish without
  // waiting for it. A Stockfish started ahead and not used since is kept: it knows nothing yet.
  void init();
  // Starts Stockfish, when none runs, for the next init to take; does not wait for it.
  void startAhead();
  // Runs one command line and returns its reply (empty when it has none). Extra commands:
  // "legalmove" lists the legal moves, each followed by a space; "enginestate" answers "ready",
  // "starting", or "unavailable: <reason>" (the library then searches by itself); "hint" makes
  // the next "go" a hint: the best move within its limits at full skill, never a level's pick;
  // "lastscore" answers "cp N", the score of the last search that was not a hint, for the side
  // it moved (mates beyond +-3000), or nothing when that search gave none.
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
  void reset();
  bool keepsChildStartedAhead() const;
  void startStockfish();
  void sendOptions();
  void sendOption(const OptionValue& option);
  void processFailed(const std::string& why);
  void supersedeRunningSearch();
  void finishRunningSearch(const std::string& line);
  void sendWhenIdle(std::string line);
  void sendWaiting();
  void go(const GoLimits& limits);
  std::string searchPositionText() const;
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
  SentOptions sentOptions_;  // of the running Stockfish, queued lines included
  Status status_ = Status::unavailable;
  std::string statusReason_ = "not started";
  Clock::time_point startedAt_;
  // The running Stockfish was started ahead and has heard only its options so far.
  bool startedAhead_ = false;
  std::string stockfishPath_;
  // The Stockfish search that runs, if any: its final line is still to come. Only that line, the
  // engine's end or the deadline ends it, whatever the library answers in between.
  bool searching_ = false;
  bool stopSent_ = false;
  bool keepRunningAnswer_ = true;  // false once a newer "go" has replaced it
  Clock::time_point deadline_;
  // The search the last "go" asked for: its limits, its position and the "position" line that
  // carries it to Stockfish, taken when the "go" came.
  GoLimits limits_;
  Position searched_;
  std::string searchedText_;
  int startsLeft_ = 0;
  // Waiting for the running search to end: option and new-game lines, then the search itself.
  std::vector<std::string> waitingLines_;
  bool searchWaiting_ = false;
  bool stopWaitingSearch_ = false;  // a "stop" came for the waiting search
  std::optional<std::string> answer_;
  // The library's own levels: set when the current search is one of them.
  SkillLadder ladder_;
  std::optional<LevelSearch> levelSearch_;
  // "hint" came and no "go" since; the current search is a hint.
  bool hintNext_ = false;
  bool hintSearch_ = false;
  std::optional<int> lastScore_;
};

}  // namespace chess
