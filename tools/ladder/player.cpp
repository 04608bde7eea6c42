/*
 * Runs one player as a line-driven loop over standard input and output. The name selects an
 * implementation behind a common interface; after that a "new" line resets it for a game and each
 * "go" line passes it a full position command, is timed, and is answered with the move and the
 * microseconds taken. "new" has to come before the first "go", because the engine-backed players
 * do their setup there. An exception from a player ends the loop and the process.
 */
#include "player.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "engine/engine_library.h"
#include "engine/library/game_record.h"
#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"
#include "engine/library/stockfish_process.h"
#include "settings/features.h"

namespace ladder {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Player {
 public:
  virtual ~Player() = default;
  virtual void newGame(std::optional<uint64_t> seed) = 0;
  // The move for the position of a "position ..." command.
  virtual std::string move(const std::string& positionCommand) = 0;
};

// The game's level through the library, as the bridge drives it (less the reply delay).
class LevelPlayer : public Player {
 public:
  explicit LevelPlayer(int level) : level_(level), library_(engine::chessEngineLibrary()) {
    if (!library_.loaded()) throw std::runtime_error(library_.error);
  }
  void newGame(std::optional<uint64_t> seed) override {
    library_.uciInit();
    command("uci");
    command("setoption name UCI_Chess960 value false");
    command("setoption name Ponder value false");
    command("setoption name Threads value 1");
    command("setoption name Skill Level value " + std::to_string(settings::features::skillLevelForLevel(level_)));
    if (seed) command("setoption name Seed value " + std::to_string(*seed));
    // Polls until the engine answers "readyok", so the options above are taken in before the new
    // game is announced; the second wait does the same before the first position.
    readyWait();
    command("ucinewgame");
    readyWait();
  }
  std::string move(const std::string& positionCommand) override {
    command(positionCommand + "\n");
    library_.bestMove(0, nullptr, 0);
    command("go nodes " + std::to_string(settings::features::levelNodesForLevel(level_)));
    for (;;) {
      char buffer[100] = {};
      // Skips the nine characters of "bestmove " and keeps five, enough for a promotion such as
      // "e7e8q". From "bestmove e2e4 ponder e7e5" this gives "e2e4 " with a trailing space, which
      // runPlayer strips.
      if (library_.bestMove(1, buffer, 100)) return std::string(buffer).substr(9, 5);
      std::this_thread::sleep_for(100us);
    }
  }

 private:
  std::string command(const std::string& line) {
    char buffer[1000] = {};
    library_.uciCommand(line.c_str(), buffer, 1000);
    return buffer;
  }
  void readyWait() {
    while (command("isready") != "readyok") std::this_thread::sleep_for(1ms);
  }
  int level_;
  const engine::EngineLibrary& library_;
};

// Stockfish on its own with the level's options: the levels as they played before.
class TodayPlayer : public Player {
 public:
  explicit TodayPlayer(int level) : level_(level) {}
  // Each game gets a fresh process, which replaces the one from the game before. The seed is
  // ignored here.
  void newGame(std::optional<uint64_t>) override {
    std::string error;
    process_ = chess::StockfishProcess::start(chess::findStockfish(), &error);
    if (!process_) throw std::runtime_error(error);
    process_->send("uci");
    process_->send("setoption name Ponder value false");
    process_->send("setoption name Threads value 1");
    process_->send("setoption name Skill Level value " + std::to_string(settings::features::skillLevelForLevel(level_)));
    process_->send("ucinewgame");
    while (!process_->uciOk()) std::this_thread::sleep_for(1ms);
  }
  std::string move(const std::string& positionCommand) override {
    process_->send(positionCommand);
    process_->send("go nodes " + std::to_string(settings::features::levelNodesForLevel(level_)));
    // Gives up after 60 seconds or as soon as the process has exited, so a dead engine ends in the
    // exception below instead of an endless wait.
    for (auto until = Clock::now() + 60s; Clock::now() < until && !process_->exited();) {
      if (auto line = process_->takeBestMove()) return line->substr(9, 5);
      std::this_thread::sleep_for(100us);
    }
    throw std::runtime_error("Stockfish gave no move");
  }

 private:
  int level_;
  std::unique_ptr<chess::StockfishProcess> process_;
};

// Random and greedy movers, from the library's own move generator.
class SimplePlayer : public Player {
 public:
  explicit SimplePlayer(bool greedy) : greedy_(greedy) {}
  // The same seed and the same positions give the same moves again; without a seed each game draws
  // a new one from the system.
  void newGame(std::optional<uint64_t> seed) override { random_.seed(seed ? *seed : std::random_device()()); }
  std::string move(const std::string& positionCommand) override {
    chess::GameRecord record;
    // Drops the nine characters of "position ".
    record.apply(std::string_view(positionCommand).substr(9), false);
    const chess::Position& pos = record.current();
    chess::MoveList legal;
    chess::generateLegal(pos, legal);
    if (legal.size == 0) return "(none)";
    std::vector<chess::Move> choice;
    int bestValue = 0;
    for (chess::Move m : legal) {
      int value = greedy_ ? captureValue(pos, m) : 0;
      // A better capture discards the candidates so far, an equal one joins them. With captures
      // worth 1, 3 and 3, the two worth 3 remain. When nothing can be captured, or the player is
      // not greedy, every value is 0 and all legal moves stay in, so the list is never empty at
      // the draw below.
      if (value > bestValue) choice.clear(), bestValue = value;
      if (value == bestValue) choice.push_back(m);
    }
    return chess::moveText(choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(random_)], false);
  }

 private:
  static int captureValue(const chess::Position& pos, chess::Move m) {
    static constexpr int values[] = {1, 3, 3, 5, 9, 0};
    // The pawn taken en passant does not stand on the destination square, so the lookup below
    // would find that square empty and count 0.
    if (m.kind() == chess::MoveKind::enPassant) return values[chess::pawn];
    if (m.kind() == chess::MoveKind::castling) return 0;
    chess::Piece target = pos.pieceOn(m.to());
    return target == chess::noPiece ? 0 : values[chess::typeOf(target)];
  }
  bool greedy_;
  std::mt19937_64 random_;
};

std::unique_ptr<Player> makePlayer(const std::string& playerName) {
  if (playerName == "random") return std::make_unique<SimplePlayer>(false);
  if (playerName == "greedy") return std::make_unique<SimplePlayer>(true);
  bool today = playerName.starts_with("today:");
  // "today:12" is cut after its six-character prefix to "12"; a name that is not a number makes
  // stoi throw, which runPlayer reports.
  int level = std::stoi(today ? playerName.substr(6) : playerName);
  if (level < 1 || level > 20) throw std::runtime_error("no level " + playerName);
  if (today) return std::make_unique<TodayPlayer>(level);
  return std::make_unique<LevelPlayer>(level);
}

}  // namespace

int runPlayer(const std::string& playerName) {
  try {
    auto player = makePlayer(playerName);
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line == "quit") break;
      if (line.starts_with("new ")) {
        std::string seed = line.substr(4);
        player->newGame(seed == "-" ? std::nullopt : std::optional<uint64_t>(std::stoull(seed)));
        std::cout << "ok" << std::endl;
      } else if (line.starts_with("go ")) {
        auto t0 = Clock::now();
        std::string move = player->move(line.substr(3));
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
        // Only a four-character move carries the extra space; a promotion fills all five places
        // and is left as it is.
        if (move.size() == 5 && move[4] == ' ') move.pop_back();
        // endl also flushes. The ladder blocks until it has read this line, so an answer left in
        // the buffer would stall both processes.
        std::cout << move << " " << micros << std::endl;
      }
    }
    return 0;
  } catch (const std::exception& e) {
    // Returning closes the pipe, which the waiting Child::ask sees as end of file and turns into
    // its own exception.
    std::cerr << "player " << playerName << ": " << e.what() << std::endl;
    return 1;
  }
}

}  // namespace ladder
