// Uci: the start sequence, the commands and the search workers.
#include "engine/uci.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/engine_seed.h"
#include "platform/log.h"
#include "platform/message_bus.h"
#include "platform/random.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr int commandBufferLength = 1000;
constexpr int answerBufferLength = 100;
// The 1000 characters hold the legal moves of every position of real play. A reply that comes
// within one move ("e7e8q ") of the end may have been cut, and is asked for again with more room.
constexpr size_t longestMoveText = 6;
constexpr int legalMoveBufferGrowth = 8;
constexpr int largestLegalMoveBuffer = 64000;
// The longest minimum reply delay the bridge waits, in milliseconds.
constexpr double longestWaitTime = 60000;
constexpr auto readyPoll = 10ms;
constexpr auto answerPoll = 40ms;
constexpr const char* noBestMoveError = "La risposta al commando 'go' non contiene la stringa 'bestmove'";

// The library keeps one position for the whole process, and "legalmove" and "go" act on the last
// one it was given. Every native call of every bridge takes this lock, and a "position" keeps it
// until the command that acts on it has been sent, so no other thread (nor the worker of an older
// screen's bridge) can slip its own position in between. Every native call returns promptly (the
// longest is a "go" that runs the library's own small search, which holds the library itself
// anyway), so the lock is never held for a Stockfish search, nor across a sleep.
std::mutex& libraryMutex() {
  static std::mutex mutex;
  return mutex;
}

Timing withDefaults(Timing timing) {
  if (!timing.sleep) timing.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  if (!timing.now) timing.now = [] { return std::chrono::steady_clock::now(); };
  return timing;
}

}  // namespace

void startEngineAhead() {
  std::thread([] {
    const EngineLibrary& library = chessEngineLibrary();
    if (!library.loaded() || !library.uciStartAhead) return;
    std::lock_guard lock(libraryMutex());
    library.uciStartAhead();
  }).detach();
}

std::shared_ptr<Uci> Uci::create() { return create(chessEngineLibrary()); }

std::shared_ptr<Uci> Uci::create(EngineLibrary library, Timing timing) {
  return std::shared_ptr<Uci>(new Uci(std::move(library), withDefaults(std::move(timing))));
}

Uci::Uci(EngineLibrary library, Timing timing) : library_(std::move(library)), timing_(std::move(timing)) {}

// Runs `work` on a detached thread that holds the bridge until it ends.
void Uci::startWorker(std::function<void()> work) {
  runningWorkers_.fetch_add(1, std::memory_order_acq_rel);
  std::thread([self = shared_from_this(), work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& e) {
      platform::log::error(e.what());
    }
    self->runningWorkers_.fetch_sub(1, std::memory_order_acq_rel);
  }).detach();
}

void Uci::init(bool heavy, EngineOptions options) {
  if (!library_.loaded()) {
    platform::log::error(library_.error);
    return;
  }
  startWorker([this, heavy, options] { startSequence(heavy, options); });
}

// Start worker.
void Uci::startSequence(bool heavy, EngineOptions options) {
  {
    std::lock_guard lock(libraryMutex());
    library_.uciInit();
  }
  uciCommand("uci");
  setOption("UCI_Chess960", options.chess960 ? "true" : "false");
  setOption("Ponder", "false");
  unsigned threads = heavy ? std::max(1u, std::thread::hardware_concurrency() / 2) : 1u;
  setOption("Threads", std::to_string(threads));
  setOption("Skill Level", std::to_string(options.skillLevel));
  if (auto seed = engineSeed()) setOption("Seed", std::to_string(*seed));
  readyWait();
  uciCommand("ucinewgame");
  readyWait();
  uciReady.store(true, std::memory_order_release);
  platform::messages::wake();
}

// Asks "isready" every 10 ms until the reply is exactly "readyok".
void Uci::readyWait() {
  while (uciCommand("isready") != "readyok") timing_.sleep(readyPoll);
}

void Uci::setOption(const std::string& name, const std::string& value) {
  uciCommand("setoption name " + name + " value " + value);
}

std::string positionCommand(const std::string& startpos, const std::vector<std::string>& moves) {
  std::string command = "position ";
  command += startpos == "startpos" ? startpos : "fen " + startpos;
  if (!moves.empty()) command += " moves";
  for (const std::string& move : moves) command += " " + move;
  return command + "\n";
}

void Uci::setPosition(const std::string& startpos, const std::vector<std::string>& moves) {
  uciCommand(positionCommand(startpos, moves));
}

// The position and "legalmove" go out under one lock: the list is of this position, whatever a
// search worker sends meanwhile.
std::string Uci::legalMoveReply(const std::string& startpos, const std::vector<std::string>& moves) {
  std::lock_guard lock(libraryMutex());
  callLibrary(positionCommand(startpos, moves), commandBufferLength);
  std::string reply = callLibrary("legalmove", commandBufferLength);
  for (int length = commandBufferLength;
       reply.size() + longestMoveText > size_t(length - 1) && length < largestLegalMoveBuffer;) {
    length *= legalMoveBufferGrowth;
    reply = callLibrary("legalmove", length);
  }
  return reply;
}

std::vector<std::string> Uci::legalMoves(const std::string& startpos, const std::vector<std::string>& moves) {
  const std::string reply = legalMoveReply(startpos, moves);
  // Every move ends with a space; whatever follows the last space is dropped.
  std::vector<std::string> result;
  size_t start = 0;
  for (size_t space = reply.find(' '); space != std::string::npos; space = reply.find(' ', start)) {
    result.push_back(reply.substr(start, space - start));
    start = space + 1;
  }
  return result;
}

std::string goCommandText(int nodes, int time) {
  std::string command = "go";
  if (nodes >= 1) command += " nodes " + std::to_string(nodes);
  if (time >= 1) command += " movetime " + std::to_string(time);
  return command;
}

// The delay comes from the match's settings: one that is not a number of milliseconds from 0 to a
// minute (an infinite maxTime, say) would keep the answer back for ever.
double boundedWaitTime(double milliseconds) {
  if (std::isfinite(milliseconds) && milliseconds >= 0 && milliseconds <= longestWaitTime) return milliseconds;
  double bounded = std::isfinite(milliseconds) ? std::clamp(milliseconds, 0.0, longestWaitTime) : 0.0;
  platform::log::warning("Reply delay of " + std::to_string(milliseconds) + " ms taken as " + std::to_string(bounded) + " ms");
  return bounded;
}

void Uci::search(const std::string& startpos, const std::vector<std::string>& moves, int nodes, int time,
                 ReplyDelay delay, SearchKind kind) {
  searchStarted.store(true, std::memory_order_release);
  // The worker sends the position together with "go": sent from here, a legalMoves of the main
  // thread could replace it before the worker's "go" and the search would run on that position.
  std::string position = positionCommand(startpos, moves);
  float seconds = delay.minSeconds + float(platform::random::value()) * (delay.maxSeconds - delay.minSeconds);
  GoCommandParameters parameters{goCommandText(nodes, time), boundedWaitTime(double(seconds) * 1000.0), kind};
  if (!library_.loaded()) {
    platform::log::error(library_.error);
    return;
  }
  startWorker([this, position = std::move(position), parameters] { goCommand(position, parameters); });
}

// Search worker: sends the position and "go" under one lock, then polls every 40 ms until the
// answer is there and at least waitTime has passed since the command.
void Uci::goCommand(const std::string& position, const GoCommandParameters& parameters) {
  {
    std::lock_guard lock(libraryMutex());
    callLibrary(position, commandBufferLength);
    library_.bestMove(0, nullptr, 0);
    if (parameters.kind == SearchKind::hint) callLibrary("hint", commandBufferLength);
    callLibrary(parameters.command, commandBufferLength);
  }
  const auto t0 = timing_.now();
  const auto minimum = std::chrono::duration<double, std::milli>(parameters.waitTime);
  std::string message;
  for (;;) {
    char buffer[answerBufferLength] = {};
    int found = 0;
    {
      std::lock_guard lock(libraryMutex());
      found = library_.bestMove(1, buffer, answerBufferLength);
    }
    buffer[answerBufferLength - 1] = '\0';
    if (found != 0 && timing_.now() - t0 >= minimum) {
      message = buffer;
      break;
    }
    timing_.sleep(answerPoll);
  }
  platform::log::info(message);
  if (message.find("bestmove") == std::string::npos) throw std::runtime_error(noBestMoveError);
  publishBestMove(std::move(message));
}

std::string moveOfBestMoveMessage(std::string message) {
  message += ' ';
  std::string move = message.size() > 9 ? message.substr(9, 5) : std::string();
  if (move.size() < 5 || std::string_view("qrbn").find(move[4]) == std::string_view::npos)
    move = move.substr(0, 4);
  return move;
}

void Uci::publishBestMove(std::string message) {
  {
    std::lock_guard lock(bestMoveMutex_);
    bestMoveStr_ = moveOfBestMoveMessage(std::move(message));
  }
  bestMoveFound.store(true, std::memory_order_release);
  platform::messages::wake();
}

std::string Uci::bestMoveStr() const {
  std::lock_guard lock(bestMoveMutex_);
  return bestMoveStr_;
}

std::string Uci::uciCommand(const std::string& command) {
  std::lock_guard lock(libraryMutex());
  return callLibrary(command, commandBufferLength);
}

std::string Uci::callLibrary(const std::string& command, int length) {
  if (!library_.loaded()) return {};
  std::vector<char> buffer(size_t(length), '\0');
  library_.uciCommand(command.c_str(), buffer.data(), length);
  buffer.back() = '\0';
  return buffer.data();
}

std::optional<int> Uci::lastScoreCp() {
  const std::string reply = library_.loaded() ? uciCommand("lastscore") : std::string();
  if (!reply.starts_with("cp ")) return std::nullopt;
  int value = 0;
  const char* first = reply.data() + 3;
  const char* last = reply.data() + reply.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

std::string Uci::stateReply() { return library_.loaded() ? uciCommand("enginestate") : std::string(); }

EngineState Uci::engineState() {
  if (!library_.loaded()) return EngineState::noLibrary;
  std::string reply = stateReply();
  if (reply == "ready") return EngineState::ready;
  if (reply == "starting") return EngineState::starting;
  if (reply.starts_with("unavailable")) return EngineState::ownSearchOnly;
  return EngineState::unknown;
}

std::string Uci::engineStateReason() {
  if (!library_.loaded()) return library_.error;
  std::string reply = stateReply();
  size_t colon = reply.find(": ");
  return colon == std::string::npos ? std::string() : reply.substr(colon + 2);
}

}  // namespace engine
