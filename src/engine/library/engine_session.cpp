// The library's session: command handling, the Stockfish child's lifecycle and the searches.
#include "engine/library/engine_session.h"

#include <algorithm>
#include <charconv>
#include <thread>
#include <utility>

#include "engine/library/library_log.h"
#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"
#include "engine/library/own_search.h"
#include "engine/library/position_checks.h"
#include "engine/library/words.h"

namespace chess {
namespace {

using namespace std::chrono_literals;

constexpr auto startupLimit = 10s;    // from start to "uciok"
constexpr size_t maxCommandLength = 1 << 20;  // a game of thousands of moves is a few dozen KB
constexpr auto stopLimit = 2s;        // from "stop" to "bestmove"
constexpr auto openSearchLimit = 60s; // a search without a time limit, before the library stops it
constexpr auto timedSearchSlack = 5s;
constexpr int64_t ownSearchMinNodes = 2000, ownSearchMaxNodes = 20000;

std::string_view firstWord(std::string_view line, std::string_view& rest) {
  size_t end = line.find(' ');
  rest = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  return line.substr(0, end);
}

bool hasControlCharacters(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::optional<bool> parseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<int> parseInt(std::string_view text, int lo, int hi) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

// More search threads than cores only slow Stockfish down; thousands make it unusable.
int maxThreads() { return int(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

EngineSession& EngineSession::instance() {
  static EngineSession* session = new EngineSession;
  return *session;
}

void EngineSession::init() {
  std::lock_guard lock(mutex_);
  if (keepsChildStartedAhead()) {
    startedAhead_ = false;
    reset();
    sendOptions();  // only what differs from what it heard
    return;
  }
  startedAhead_ = false;
  process_.reset();
  reset();
  startStockfish();
}

// Started as the next search would start it, with the session's options.
void EngineSession::startAhead() {
  std::lock_guard lock(mutex_);
  if (process_) return;
  startStockfish();
  startedAhead_ = process_ != nullptr;
}

// A child started ahead is as good as a new one while it is the program a new one would be.
bool EngineSession::keepsChildStartedAhead() const {
  return startedAhead_ && process_ && !process_->exited() && findStockfish() == stockfishPath_;
}

void EngineSession::reset() {
  options_ = Options();
  record_ = GameRecord();
  searching_ = searchWaiting_ = false;
  waitingLines_.clear();
  answer_.reset();
  hintNext_ = hintSearch_ = false;
  lastScore_.reset();
  ladder_.seedRandomly();
}

void EngineSession::startStockfish() {
  process_.reset();
  std::string path = findStockfish();
  if (path.empty()) {
    status_ = Status::unavailable;
    statusReason_ = "no Stockfish found (looked at $QUORVATH_ENGINE, PATH, /usr/games/stockfish)";
    libraryLog(statusReason_);
    return;
  }
  std::string error;
  stockfishPath_ = path;
  process_ = StockfishProcess::start(path, &error);
  if (!process_) {
    status_ = Status::unavailable;
    statusReason_ = error;
    libraryLog(statusReason_);
    return;
  }
  status_ = Status::starting;
  startedAt_ = Clock::now();
  sentOptions_.forget();
  // Stockfish reads its input in order, so nothing needs to wait for "uciok".
  process_->send("uci");
  sendOptions();
}

// Only what Stockfish does not have yet goes out: all of them to a fresh one.
void EngineSession::sendOptions() {
  const OptionValue options[] = {{"UCI_Chess960", options_.chess960 ? "true" : "false"},
                                 {"Ponder", options_.ponder ? "true" : "false"},
                                 {"Threads", std::to_string(options_.threads)},
                                 {"Skill Level", std::to_string(options_.skillLevel)}};
  for (const OptionValue& option : options) sendOption(option);
}

void EngineSession::sendOption(const OptionValue& option) {
  if (!process_) return;
  if (auto line = sentOptions_.lineFor(option)) sendWhenIdle(std::move(*line));
}

// Looks at what the reader thread has collected, and sends what waited for the end of a search.
// Called at the start of every entry point.
void EngineSession::pump() {
  if (!process_) return;
  if (status_ == Status::starting) {
    if (process_->uciOk()) {
      status_ = Status::ready;
    } else if (process_->exited()) {
      return processFailed("Stockfish ended while starting");
    } else if (Clock::now() - startedAt_ > startupLimit) {
      return processFailed("Stockfish did not answer uci in time");
    }
  }
  if (searching_) {
    if (auto line = process_->takeBestMove()) {
      finishRunningSearch(*line);
    } else if (process_->exited()) {
      return processFailed("Stockfish ended during a search");
    } else if (Clock::now() > deadline_) {
      return onDeadline();
    }
  } else if (process_->exited()) {
    return processFailed("Stockfish ended");
  }
  sendWaiting();
}

// A dead or stuck Stockfish: a search still wanted is restarted once, then the library searches
// itself; otherwise Stockfish is restarted at the next search.
void EngineSession::processFailed(const std::string& why) {
  libraryLog(why);
  process_.reset();
  status_ = Status::unavailable;
  statusReason_ = why;
  bool wanted = searchWaiting_ || (searching_ && keepRunningAnswer_);
  searching_ = searchWaiting_ = false;
  waitingLines_.clear();  // a fresh Stockfish gets the options anyway
  if (!wanted) return;
  if (startsLeft_ > 0) {
    --startsLeft_;
    libraryLog("restarting Stockfish for this search");
    startStockfish();
    if (process_ && sendSearch()) return;
    if (process_) return processFailed("cannot write to Stockfish");
  }
  searchOwn(statusReason_);
}

void EngineSession::onDeadline() {
  if (stopSent_) return processFailed("Stockfish did not finish its search in time");
  libraryLog("search ran too long; stopping it");
  stopSent_ = true;
  deadline_ = Clock::now() + stopLimit;
  if (!process_->send("stop")) processFailed("cannot write to Stockfish");
}

// A newer "go" replaces the running search: Stockfish is told to stop (a second "go" during a
// search deadlocks it) and the old final line will be dropped. Nothing waits for it here.
void EngineSession::supersedeRunningSearch() {
  keepRunningAnswer_ = false;
  if (stopSent_) return;
  stopSent_ = true;
  deadline_ = std::min(deadline_, Clock::now() + stopLimit);
  if (!process_->send("stop")) processFailed("cannot write to Stockfish");
}

void EngineSession::finishRunningSearch(const std::string& line) {
  searching_ = false;
  if (keepRunningAnswer_) acceptAnswer(line);
}

// Stockfish hears options and "ucinewgame" only between searches.
void EngineSession::sendWhenIdle(std::string line) {
  if (searching_) {
    waitingLines_.push_back(std::move(line));
  } else if (!process_->send(line)) {
    processFailed("cannot write to Stockfish");
  }
}

void EngineSession::sendWaiting() {
  if (!process_ || searching_) return;
  std::vector<std::string> lines = std::move(waitingLines_);
  waitingLines_.clear();
  for (const std::string& line : lines)
    if (!process_->send(line)) return processFailed("cannot write to Stockfish");
  if (!searchWaiting_) return;
  searchWaiting_ = false;
  if (!sendSearch()) return processFailed("cannot write to Stockfish");
  if (std::exchange(stopWaitingSearch_, false)) stop();
}

void EngineSession::go(const GoLimits& limits) {
  answer_.reset();
  limits_ = limits;
  searched_ = record_.current();
  searchedText_ = searchPositionText();
  hintSearch_ = std::exchange(hintNext_, false);
  levelSearch_ = hintSearch_ ? std::nullopt : ladder_.plan(options_.skillLevel, limits, searched_);
  searchWaiting_ = stopWaitingSearch_ = false;
  if (searching_) supersedeRunningSearch();
  if (auto why = stockfishCannotTake(searched_)) return searchOwn(*why);
  startsLeft_ = 1;
  if (!process_) {
    --startsLeft_;
    startStockfish();
    if (!process_) return searchOwn(statusReason_);
  }
  if (searching_) {
    searchWaiting_ = true;
    return;
  }
  if (!sendSearch()) processFailed("cannot write to Stockfish");
}

// The position to search. The moves go along with their start when Stockfish can take the
// start, so that it sees repetitions; otherwise only the current position.
std::string EngineSession::searchPositionText() const {
  std::string position = "position fen ";
  if (!stockfishCannotTake(record_.start())) {
    position += record_.start().fen();
    if (!record_.moves().empty()) position += " moves";
    for (Move m : record_.moves()) position += " " + moveText(m, options_.chess960);
  } else {
    position += searched_.fen();
  }
  return position;
}

// Sends the search of the last "go" to an idle Stockfish.
bool EngineSession::sendSearch() {
  startedAhead_ = false;
  searching_ = true;
  stopSent_ = false;
  keepRunningAnswer_ = true;
  // The movetime is at most a day (parseGo), so the deadline cannot overflow.
  auto limit = limits_.movetime > 0 ? std::chrono::milliseconds(limits_.movetime) + timedSearchSlack : openSearchLimit;
  deadline_ = Clock::now() + limit;
  process_->takeCandidateLines();
  int skill = hintSearch_ ? fullSkill : options_.skillLevel;
  for (const OptionValue& option : stockfishStyleOptions(levelSearch_, skill))
    if (auto line = sentOptions_.lineFor(option); line && !process_->send(*line)) return false;
  GoLimits sent = levelSearch_ ? levelSearch_->limits : limits_;
  return process_->send(searchedText_) && process_->send(sent.commandText());
}

void EngineSession::searchOwn(const std::string& why) {
  libraryLog("searching by itself: " + why);
  if (!hintSearch_) lastScore_.reset();
  int64_t nodes = std::clamp(limits_.nodes, ownSearchMinNodes, ownSearchMaxNodes);
  Move best = ownSearch(searched_, nodes);
  answer_ = "bestmove " + (best.isNone() ? std::string("(none)") : moveText(best, options_.chess960));
}

// Takes Stockfish's final line after checking its move against our own legal moves.
void EngineSession::acceptAnswer(const std::string& line) {
  std::string_view rest;
  firstWord(line, rest);
  std::string_view tail;
  std::string_view move = firstWord(rest, tail);
  MoveList legal;
  generateLegal(searched_, legal);
  bool fits = line.starts_with("bestmove ") &&
              (move == "(none)" ? legal.size == 0 : parseMove(searched_, move).has_value());
  const std::vector<std::string> infoLines = process_->takeCandidateLines();
  if (fits && !hintSearch_) {
    CandidateLines lines;
    for (const std::string& info : infoLines) lines.take(info);
    lastScore_ = lines.bestScore();
  }
  if (fits && levelSearch_ && move != "(none)") {
    answer_ = ladder_.answer(*levelSearch_, infoLines, searched_, line);
  } else if (fits) {
    answer_ = line;
  } else {
    searchOwn("Stockfish answered a move that is not legal here: " + line);
  }
}

std::string EngineSession::command(std::string_view line) {
  if (line.size() > maxCommandLength) {
    libraryLog("command longer than " + std::to_string(maxCommandLength) + " bytes ignored");
    return {};
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  std::lock_guard lock(mutex_);
  pump();
  if (hasControlCharacters(line)) {
    libraryLog("command with control characters ignored");
    return {};
  }
  std::string_view arguments;
  std::string_view name = firstWord(line, arguments);
  if (name == "legalmove") return legalMoves();
  if (name == "isready") return status_ == Status::starting ? std::string() : std::string("readyok");
  if (name == "position") {
    record_.apply(arguments, options_.chess960);
    return {};
  }
  if (name == "go") {
    go(parseGo(arguments));
    return {};
  }
  if (name == "stop") return stop();
  if (name == "hint") {
    hintNext_ = true;
    return {};
  }
  if (name == "lastscore") return lastScore_ ? "cp " + std::to_string(*lastScore_) : std::string();
  if (name == "setoption") return setOption(arguments);
  if (name == "ucinewgame") {
    startedAhead_ = false;
    if (process_) sendWhenIdle("ucinewgame");
    return {};
  }
  if (name == "uci") return "id name chessEngine\nuciok";
  if (name == "enginestate") return stateText();
  if (!name.empty()) libraryLog("unknown command ignored: " + std::string(name));
  return {};
}

std::string EngineSession::stop() {
  if (searchWaiting_) stopWaitingSearch_ = true;
  if (!searching_ || !keepRunningAnswer_ || stopSent_) return {};
  if (!process_->send("stop")) {
    processFailed("cannot write to Stockfish");
    return {};
  }
  stopSent_ = true;
  deadline_ = std::min(deadline_, Clock::now() + stopLimit);
  return {};
}

std::string EngineSession::setOption(std::string_view arguments) {
  size_t valueAt = arguments.find(" value ");
  if (!arguments.starts_with("name ") || valueAt == std::string_view::npos) {
    libraryLog("setoption without name and value ignored");
    return {};
  }
  std::string name = lower(arguments.substr(5, valueAt - 5));
  std::string_view value = arguments.substr(valueAt + 7);
  if (name == "seed") return setSeed(value);
  bool known = true, valid = true;
  if (name == "uci_chess960") {
    auto v = parseBool(value);
    if ((valid = v.has_value())) options_.chess960 = *v;
  } else if (name == "ponder") {
    auto v = parseBool(value);
    if ((valid = v.has_value())) options_.ponder = *v;
  } else if (name == "threads") {
    auto v = readBoundedNumber(value, 1, maxThreads());
    if ((valid = v.has_value())) options_.threads = int(v->value);
    if (valid && v->clamped) libraryLog("Threads " + std::string(value) + " taken as " + std::to_string(v->value));
  } else if (name == "skill level") {
    auto v = parseInt(value, 0, 20);
    if ((valid = v.has_value())) options_.skillLevel = *v;
  } else {
    known = false;
  }
  if (!known || !valid) {
    libraryLog(std::string(known ? "bad value for option " : "unknown option ignored: ") + name);
    return {};
  }
  if (process_) sendOptions();
  return {};
}

// The library's own option: a fixed random stream for its levels, so that a game can be replayed.
std::string EngineSession::setSeed(std::string_view value) {
  uint64_t seed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
  if (ec != std::errc() || end != value.data() + value.size()) {
    libraryLog("bad value for option seed");
    return {};
  }
  ladder_.seed(seed);
  return {};
}

std::string EngineSession::legalMoves() const {
  MoveList list;
  generateLegal(record_.current(), list);
  std::string reply;
  reply.resize(size_t(list.size) * 6);
  char* out = reply.data();
  for (Move m : list) {
    out += writeMove(m, options_.chess960, out);
    *out++ = ' ';
  }
  reply.resize(size_t(out - reply.data()));
  return reply;
}

std::string EngineSession::stateText() const {
  switch (status_) {
    case Status::ready: return "ready";
    case Status::starting: return "starting";
    case Status::unavailable: return "unavailable: " + statusReason_;
  }
  return {};
}

std::optional<std::string> EngineSession::answer() {
  std::lock_guard lock(mutex_);
  pump();
  return answer_;
}

void EngineSession::discardAnswer() {
  std::lock_guard lock(mutex_);
  pump();
  answer_.reset();
}

}  // namespace chess
