// make_pgn_games OUT.pgn [GAMES] [SEED]: the engine library plays itself, each side at a level
// of its own drawn from 1..20, every fourth game Chess960, and the games go to OUT.pgn as PGN.
// A game ends by the game's own rules or, unfinished, after 240 plies.
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "core/match_pgn.h"
#include "core/position_record.h"
#include "core/ui_game.h"
#include "engine/engine_library.h"
#include "settings/features.h"

namespace {

using namespace std::chrono_literals;

// 120 moves a side. A game that reaches the cap leaves the loop with no end type set.
constexpr int kPlyCap = 240;
constexpr const char* kStandard = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Talks UCI to the engine library inside this process. One instance plays both sides of every
// game, so whatever differs between the sides is set again before each move.
class Engine {
 public:
  Engine() : library_(engine::chessEngineLibrary()) {
    if (!library_.loaded()) throw std::runtime_error(library_.error);
    library_.uciInit();
    command("uci");
    command("setoption name Ponder value false");
    // One thread and a node limit, not a clock, keep the strength independent of the machine's
    // speed.
    command("setoption name Threads value 1");
    readyWait();
  }
  void newGame(bool chess960) {
    command(std::string("setoption name UCI_Chess960 value ") + (chess960 ? "true" : "false"));
    command("ucinewgame");
    readyWait();
  }
  // Sends the start and all moves so far each time, as in "position fen ... moves e2e4 e7e5", then
  // polls until the answer arrives.
  std::string move(const std::string& start, const std::vector<std::string>& moves, int level) {
    command("setoption name Skill Level value " + std::to_string(settings::features::skillLevelForLevel(level)));
    std::string position = "position fen " + start + (moves.empty() ? "" : " moves");
    for (auto& m : moves) position += " " + m;
    command(position + "\n");
    library_.bestMove(0, nullptr, 0);
    command("go nodes " + std::to_string(settings::features::levelNodesForLevel(level)));
    for (;;) {
      char buffer[100] = {};
      if (library_.bestMove(1, buffer, 100)) {
        // "bestmove " is nine characters long and a move at most five. "bestmove e7e8q" gives
        // "e7e8q"; "bestmove e2e4 ponder ..." gives "e2e4 ", whose space is then trimmed.
        std::string move = std::string(buffer).substr(9, 5);
        while (!move.empty() && (move.back() == ' ' || move.back() == '\0')) move.pop_back();
        return move;
      }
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
  const engine::EngineLibrary& library_;
};

// A lone king against a king, or a king with one minor piece.
bool cannotMate(const chess::Position& pos) {
  using namespace chess;
  if (pos.pieces(pawn) | pos.pieces(rook) | pos.pieces(queen)) return false;
  // Counts the minor pieces of both sides together: one bishop on the board is a draw here, a
  // bishop each is not.
  return popCount(pos.pieces(knight) | pos.pieces(bishop)) <= 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make_pgn_games OUT.pgn [GAMES] [SEED]\n";
    return 2;
  }
  const int games = argc > 2 ? std::stoi(argv[2]) : 200;
  std::mt19937 rng(argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 25u);
  // Gives 0..max-1. A plain remainder yields the same numbers with every standard library, which
  // std::uniform_int_distribution does not promise.
  auto draw = [&rng](int max) { return static_cast<int>(rng() % static_cast<unsigned>(max)); };
  Engine engine;
  std::ofstream out(argv[1], std::ios::binary);
  for (int g = 0; g < games; ++g) {
    // g counts from 0, so these are the 4th, 8th, 12th game and so on.
    const bool chess960 = g % 4 == 3;
    const int levels[2] = {1 + draw(20), 1 + draw(20)};
    std::string start = kStandard;
    if (chess960) {
      std::string rank = core::chess960BackRank(draw), lower = rank;
      // Shifts capitals only, 'R' to 'r', so the rank must hold nothing but capital letters.
      for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
      // Reading the FEN and writing it back puts it in the record's own form, which the engine and
      // the PGN facts then share.
      start = core::PositionRecord::fromFen(lower + "/pppppppp/8/8/8/8/PPPPPPPP/" + rank + " w KQkq - 0 1", true)
                  ->start()
                  .fen();
    }
    auto record = core::PositionRecord::fromFen(start, chess960);
    engine.newGame(chess960);
    core::MatchFacts facts;
    facts.startFen = start;
    facts.chess960 = chess960;
    // A fixed date keeps the output from changing with the day it is made.
    facts.date = platform::DateTime::fromCivil({2026, 12, 31, 12, 0, 0});
    facts.againstComputer = true;
    for (int ply = 0; ply < kPlyCap; ++ply) {
      const auto& pos = record->current();
      facts.whiteToMove = pos.sideToMove() == chess::white;
      // Comes before the draw rules, so a mating move that also brings the halfmove clock to 100
      // still counts as mate.
      if (record->legalMoves().empty()) {
        facts.endType = pos.inCheck() ? "scacco matto" : "stallo";
        facts.draw = !pos.inCheck();
        break;
      }
      // The first rule that holds names the draw. 100 halfmoves are fifty moves by each side.
      const char* drawType = record->repetitions() >= 3     ? "ripetizione"
                             : pos.halfmoveClock() >= 100 ? "cinquanta mosse"
                             : cannotMate(pos)            ? "materiale insufficiente"
                                                          : nullptr;
      if (drawType) {
        facts.endType = drawType;
        facts.draw = true;
        break;
      }
      std::string move = engine.move(start, facts.moves, levels[facts.whiteToMove ? 0 : 1]);
      // Checks the move and advances the record in one step; facts.moves grows only after that, so
      // the two stay level.
      if (!record->play(move)) {
        std::cerr << "game " << g << ": the engine answered " << move << ", not legal\n";
        return 1;
      }
      facts.moves.push_back(move);
    }
    core::PgnGame game = core::pgnOfMatch(facts);
    // The engine plays both sides, so both names are replaced by levels. Only tags already present
    // are changed; none is added.
    for (auto& tag : game.tags) {
      if (tag.name == "White") tag.value = "Computer (level " + std::to_string(levels[0]) + ")";
      if (tag.name == "Black") tag.value = "Computer (level " + std::to_string(levels[1]) + ")";
      if (tag.name == "Round") tag.value = std::to_string(g + 1);
    }
    auto text = core::writePgn(game);
    if (!text) {
      std::cerr << "game " << g << " cannot be written\n";
      return 1;
    }
    // The extra newline goes before each game but the first, to separate it from the one above.
    out << (g ? "\n" : "") << *text;
    std::cerr << "game " << g + 1 << ": " << facts.moves.size() << " plies, " << game.result << "\n";
  }
  return 0;
}
