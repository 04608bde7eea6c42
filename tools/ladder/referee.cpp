/*
 * Plays a game on its own board and is the sole judge of it. Every accepted move updates the
 * board, the position command sent to the players and the count of positions seen, so these three
 * stay in step. Before each request for a move the loop tests whether the game is over, and a
 * rejected answer loses the game for the side that gave it.
 */
#include "referee.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"
#include "engine/library/position.h"

namespace ladder {
namespace {

using namespace chess;

// The FEN without its clocks: equal for repeated positions.
std::string repetitionKey(const Position& pos) {
  std::string fen = pos.fen();
  // Cuts the last two fields: a key from "... w KQkq - 4 3" ends at "-". Side to move, castling
  // rights and en passant field still tell positions apart.
  size_t cut = fen.rfind(' ');
  cut = fen.rfind(' ', cut - 1);
  return fen.substr(0, cut);
}

// Neither side can mate: bare kings, a lone minor piece, or bishops all on one square colour.
bool deadPosition(const Position& pos) {
  if (pos.pieces(pawn) | pos.pieces(rook) | pos.pieces(queen)) return false;
  Bitboard knights = pos.pieces(knight), bishops = pos.pieces(bishop);
  int minors = popCount(knights | bishops);
  if (minors <= 1) return true;
  // With two or more minor pieces left, a single knight is enough to play on; only bishops reach
  // the colour test.
  if (knights) return false;
  constexpr Bitboard darkSquares = 0xAA55AA55AA55AA55ull;
  return (bishops & darkSquares) == 0 || (bishops & ~darkSquares) == 0;
}

}  // namespace

const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::mate: return "mate";
    case Ending::stalemate: return "stalemate";
    case Ending::repetition: return "repetition";
    case Ending::fiftyMoves: return "fifty moves";
    case Ending::deadPosition: return "dead position";
    case Ending::moveCap: return "move cap";
    case Ending::illegalMove: return "illegal move";
  }
  return "";
}

GameResult playGame(const std::vector<std::string>& opening, const AskMove& white, const AskMove& black,
                    int moveCap) {
  Position pos = Position::startPosition();
  std::string command = "position startpos";
  std::vector<std::string> played;
  std::map<std::string, int> seen;
  auto play = [&](const std::string& text) {
    auto move = parseMove(pos, text);
    if (!move) return false;
    Undo undo;
    pos.makeMove(*move, undo);
    // After two moves the command reads "position startpos moves e2e4 e7e5".
    command += (played.empty() ? " moves " : " ") + text;
    played.push_back(text);
    ++seen[repetitionKey(pos)];
    return true;
  };
  // The start position counts as its own first occurrence.
  ++seen[repetitionKey(pos)];
  for (const std::string& move : opening)
    if (!play(move)) throw std::runtime_error("opening move not legal: " + move);
  GameResult result;
  for (int ply = 0;; ++ply) {
    MoveList legal;
    generateLegal(pos, legal);
    bool whiteToMove = pos.sideToMove() == chess::white;
    // Comes first, so a mate on the hundredth halfmove counts as mate and not as a draw.
    if (legal.size == 0) {
      result.ending = pos.inCheck() ? Ending::mate : Ending::stalemate;
      result.whiteScore = pos.inCheck() ? (whiteToMove ? 0 : 1) : 0.5;
      return result;
    }
    // This and the next three endings leave whiteScore at its initial 0.5, a draw.
    if (seen[repetitionKey(pos)] >= 3) return result.ending = Ending::repetition, result;
    if (pos.halfmoveClock() >= 100) return result.ending = Ending::fiftyMoves, result;
    if (deadPosition(pos)) return result.ending = Ending::deadPosition, result;
    if (ply >= moveCap) return result.ending = Ending::moveCap, result;
    std::istringstream answer(whiteToMove ? white(command) : black(command));
    std::string move;
    long micros = 0;
    answer >> move >> micros;
    (whiteToMove ? result.whiteMicros : result.blackMicros).push_back(micros);
    if (!play(move)) {
      result.ending = Ending::illegalMove;
      result.whiteScore = whiteToMove ? 0 : 1;
      return result;
    }
    result.moves.push_back(move);
  }
}

}  // namespace ladder
