// How a review judges a move: the engine's value of a position as winning chances, and what a
// move lost of them against the best move. Winning chances rather than centipawns, so that a
// pawn thrown away in an even position counts and the same pawn in a won one does not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The engine's value of a position, seen from white: centipawns, or a forced mate.
struct Evaluation {
  enum class Kind : unsigned char { none, centipawns, mate };
  Kind kind = Kind::none;  // none: not searched (a position the engine cannot take)
  int centipawns = 0;
  int mateIn = 0;          // moves to the mate; 0 when the side to move is mated on the board
  bool whiteMates = false;
  bool operator==(const Evaluation&) const = default;

  static Evaluation pawns(int centipawns) { return {Kind::centipawns, centipawns, 0, false}; }
  static Evaluation mate(int moves, bool whiteMates) { return {Kind::mate, 0, moves, whiteMates}; }
  bool known() const { return kind != Kind::none; }
};

// Centipawns beyond this are as good as won; the curve is cut there.
inline constexpr int kWinningCentipawns = 1000;
// White's winning chances in [-1, 1]: 2 / (1 + e^(-0.00368208 cp)) - 1 with cp cut to +-1000, so
// +1 pawn is about 0.18 and +3 pawns about 0.50; a mate for white is 1, for black -1.
double winningChances(const Evaluation& e);

// The graph's value: white's advantage in pawns, cut to +-10, a mate at the end of its side.
inline constexpr double kGraphPawns = 10;
double graphPawns(const Evaluation& e);

// A move's class by the winning chances (on the -1..1 scale) it lost against the position's
// value before it, from the mover's side: 0.10 an inaccuracy, 0.20 a mistake, 0.30 a blunder
// (in expected score 0.05, 0.10, 0.15). The engine's own move loses nothing.
enum class MoveClass : unsigned char { unjudged, best, good, inaccuracy, mistake, blunder };
inline constexpr double kInaccuracyLoss = 0.10;
inline constexpr double kMistakeLoss = 0.20;
inline constexpr double kBlunderLoss = 0.30;
MoveClass classOfLoss(double loss);

// The winning chances a move of `whiteMoved`'s side lost from `before` to `after` (never below 0).
double chancesLost(const Evaluation& before, const Evaluation& after, bool whiteMoved);

// A move's accuracy in percent from the mover's win percentages (50 + 50 * chances) before and
// after: 103.1668 e^(-0.04354 drop) - 3.1669, in 0..100; a move that loses nothing scores 100.
double moveAccuracy(const Evaluation& before, const Evaluation& after, bool whiteMoved);

// The mark a class gets beside its move: "?!", "?", "??", or empty.
std::string_view markOf(MoveClass c);
// The name of a class in dumps and the stored file: "best", "good", "inaccuracy", ...
std::string_view nameOf(MoveClass c);

// "cp 35", "mate +3" (white mates in 3), "mate -0" (white is mated on the board), "none".
std::string evaluationText(const Evaluation& e);
std::optional<Evaluation> parseEvaluation(std::string_view text);

// The score of a Stockfish "info" line, turned to white's side (the line's score is the side to
// move's); nullopt when it has none.
std::optional<Evaluation> scoreOfInfoLine(std::string_view line, bool whiteToMove);
// Whether the line's score is only a bound (an aspiration window that failed).
bool isBoundScore(std::string_view line);

}  // namespace core
