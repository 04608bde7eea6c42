// Uci: the bridge between the game screen and the chess-engine library. The main thread calls
// every operation; the engine start and each search run on worker threads of their own, which
// publish through the flags below and keep the bridge alive until they end.
//
// Construct with Uci::create() (the real library) or Uci::create(table) (tests). When the library
// cannot be loaded, or Stockfish cannot run and the library plays by its own small search,
// engineState() says so, for the game screen to show.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_library.h"

namespace engine {

// What a search worker is given.
// A search for the computer's move plays the level; a hint is the best move within its budget.
enum class SearchKind { move, hint };

struct GoCommandParameters {
  std::string command;  // the whole "go" line
  double waitTime = 0;  // milliseconds between sending it and publishing the answer, at least
  SearchKind kind = SearchKind::move;
};

// What a match sets the engine up with.
struct EngineOptions {
  bool chess960 = false;
  int skillLevel = 0;  // the "Skill Level" option
};

// How long an answer is held back, in seconds: each search draws its wait from this range.
struct ReplyDelay {
  float minSeconds = 0;
  float maxSeconds = 0;
};

enum class EngineState {
  unknown,        // the library does not say (an older or fake library)
  starting,       // Stockfish is starting
  ready,          // Stockfish plays
  ownSearchOnly,  // Stockfish cannot run; the library answers with its own small search
  noLibrary,      // the library itself is missing: no engine at all
};

// How workers sleep and read the time; tests replace both.
struct Timing {
  std::function<void(std::chrono::milliseconds)> sleep;
  std::function<std::chrono::steady_clock::time_point()> now;
};

class Uci : public std::enable_shared_from_this<Uci> {
 public:
  static std::shared_ptr<Uci> create();
  static std::shared_ptr<Uci> create(EngineLibrary library, Timing timing = {});

  // Starts the engine on a start worker and returns at once. `heavy` asks for one search thread
  // per two cores instead of one; the game screen passes false.
  void init(bool heavy, EngineOptions options = {});
  // Each sends its command and returns when the library has answered (promptly). Any of them
  // may first wait for the calls another thread is making: at most a search worker's position
  // and "go", which returns at once, or after the library's own small search when Stockfish
  // cannot take the position.
  void setOption(const std::string& name, const std::string& value);
  void setPosition(const std::string& startpos, const std::vector<std::string>& moves);
  std::vector<std::string> legalMoves(const std::string& startpos, const std::vector<std::string>& moves);
  // Starts a search on a search worker and returns at once; nodes and time (ms) below 1 are
  // left out of the "go" command. The worker sends the position right before its "go", and no
  // other position reaches the library in between. The answer is published no sooner than a
  // wait drawn from `delay`. A hint is announced to the library by its "hint" command right
  // before the "go".
  void search(const std::string& startpos, const std::vector<std::string>& moves, int nodes, int time,
              ReplyDelay delay = {}, SearchKind kind = SearchKind::move);
  std::string uciCommand(const std::string& command);

  // The score in centipawns of the library's last search for the computer's move, for the side
  // that moved; none when it has none (an older library, its own small search). Main thread.
  std::optional<int> lastScoreCp();

  // Asks the library how its engine stands ("enginestate"). Main thread, does not block.
  EngineState engineState();
  std::string engineStateReason();

  // The last search's move: 4 characters, or 5 with a promotion letter. Written by the search
  // worker before it publishes bestMoveFound; the lock only guards against a reader that looks
  // at it without having seen the flag.
  std::string bestMoveStr() const;

  // Each flag has one writer per transition. The writer stores with release and readers load
  // with acquire: a reader that sees uciReady sees the finished start sequence, and one that
  // sees bestMoveFound sees the complete bestMoveStr. Nothing else is shared, so no stronger
  // order is needed.
  std::atomic<bool> uciReady{false};       // start worker sets it last
  std::atomic<bool> searchStarted{false};  // main thread: search sets it, the consumer clears it
  std::atomic<bool> bestMoveFound{false};  // search worker sets it last, the consumer clears it

  // Workers still running (tests wait for them).
  int runningWorkers() const { return runningWorkers_.load(std::memory_order_acquire); }

 private:
  Uci(EngineLibrary library, Timing timing);
  void startSequence(bool heavy, EngineOptions options);
  void readyWait();
  void goCommand(const std::string& position, const GoCommandParameters& parameters);
  std::string legalMoveReply(const std::string& startpos, const std::vector<std::string>& moves);
  void publishBestMove(std::string message);
  void startWorker(std::function<void()> work);
  std::string stateReply();
  // One command with a reply buffer of `length` characters; the caller holds the library lock.
  std::string callLibrary(const std::string& command, int length);

  EngineLibrary library_;
  Timing timing_;
  mutable std::mutex bestMoveMutex_;
  std::string bestMoveStr_;
  std::atomic<int> runningWorkers_{0};
};

// Loads the library and starts its engine on a thread of its own, and returns at once: a game
// screen opening soon after finds the engine ready sooner. Any thread.
void startEngineAhead();

// The "position" line for a start and moves, line feed included.
std::string positionCommand(const std::string& startpos, const std::vector<std::string>& moves);
// The "go" line for a node budget and a move time.
std::string goCommandText(int nodes, int time);
// The minimum reply delay in milliseconds, brought into 0..60000; a delay that is not a number
// gives none.
double boundedWaitTime(double milliseconds);
// The move of a "bestmove" message: 5 characters from index 9, cut to 4 unless the fifth is a
// promotion letter.
std::string moveOfBestMoveMessage(std::string message);

}  // namespace engine
