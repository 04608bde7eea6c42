// The library's own search.
#include "engine/library/own_search.h"

#include <algorithm>

#include "engine/library/movegen.h"

namespace chess {
namespace {

constexpr int pieceValue[7] = {100, 320, 330, 500, 900, 0, 0};
// Larger than material scores in normal play and smaller than infinity, so mates stand apart and
// the first root score always beats the opening alpha.
constexpr int mateScore = 100000;
constexpr int infinity = 1000000;

// Small bonus for standing near the centre (knights and pawns most).
int centreBonus(PieceType t, Square s) {
  int f = fileOf(s), r = rankOf(s);
  // Distance is 0 on the four centre squares and 3 on the edge: a knight gets 18 on e4 and 0 on
  // a1.
  int distance = std::max(f < 4 ? 3 - f : f - 4, r < 4 ? 3 - r : r - 4);
  int weight = (t == knight || t == pawn) ? 6 : (t == king ? 0 : 2);
  return (3 - distance) * weight;
}

// Scored from the side to move's view, as the negated scores in the search require.
int evaluate(const Position& pos) {
  int score = 0;
  for (Bitboard all = pos.occupied(); all;) {
    Square s = popLsb(all);
    Piece p = pos.pieceOn(s);
    int value = pieceValue[typeOf(p)] + centreBonus(typeOf(p), s);
    score += colorOf(p) == pos.sideToMove() ? value : -value;
  }
  return score;
}

// Deepens one ply at a time over a single board, with each child's score and window negated for
// the other side. The node count covers the whole run and never falls, so once aborted() is true
// every level unwinds, and the scores returned meanwhile are meaningless.
class Searcher {
 public:
  Searcher(Position pos, int64_t maxNodes) : pos_(pos), maxNodes_(maxNodes) {}

  Move run() {
    MoveList root;
    generateLegal(pos_, root);
    if (root.size == 0) return Move();
    // Gives a legal answer even if the budget ends during depth 1.
    Move best = root.moves[0];
    for (int depth = 1; depth <= 8; ++depth) {
      Move bestThisDepth;
      int alpha = -infinity;
      order(root, best);
      for (Move m : root) {
        int score = -searchChild(m, depth - 1, -infinity, -alpha);
        if (aborted()) break;
        if (score > alpha) {
          alpha = score;
          bestThisDepth = m;
        }
      }
      if (aborted()) break;
      // Only a finished depth replaces the best move; an interrupted one has not compared all root
      // moves.
      best = bestThisDepth;
      // A forced win needs no deeper look: mate in one scores 100000 - 1 = 99999, above the 99900
      // threshold.
      if (alpha >= mateScore - 100) break;
    }
    return best;
  }

 private:
  bool aborted() const { return nodes_ > maxNodes_; }

  int searchChild(Move m, int depth, int alpha, int beta) {
    Undo undo;
    pos_.makeMove(m, undo);
    ++ply_;
    int score = depth > 0 ? alphaBeta(depth, alpha, beta) : quiescence(alpha, beta);
    --ply_;
    pos_.unmakeMove(m, undo);
    return score;
  }

  int alphaBeta(int depth, int alpha, int beta) {
    ++nodes_;
    MoveList moves;
    generateLegal(pos_, moves);
    // Adding the ply makes a later mate less bad, so the winner prefers the quicker one; no moves
    // without check is a draw.
    if (moves.size == 0) return pos_.inCheck() ? -mateScore + ply_ : 0;
    order(moves, Move());
    for (Move m : moves) {
      int score = -searchChild(m, depth - 1, -beta, -alpha);
      if (aborted()) return 0;
      if (score >= beta) return beta;
      alpha = std::max(alpha, score);
    }
    return alpha;
  }

  int quiescence(int alpha, int beta) {
    ++nodes_;
    int standPat = evaluate(pos_);
    if (standPat >= beta) return beta;
    // The side to move need not capture, so the static score is a floor.
    alpha = std::max(alpha, standPat);
    MoveList moves;
    generateLegal(pos_, moves);
    if (moves.size == 0) return pos_.inCheck() ? -mateScore + ply_ : 0;
    for (Move m : moves) {
      if (!isCapture(m)) continue;
      // Depth 0 leads back here. The recursion ends because every such move removes a piece or
      // uses up a pawn.
      int score = -searchChild(m, 0, -beta, -alpha);
      if (aborted()) return 0;
      if (score >= beta) return beta;
      alpha = std::max(alpha, score);
    }
    return alpha;
  }

  bool isCapture(Move m) const {
    // Castling is kept out by its kind, since its target square holds the mover's own rook.
    return m.kind() == MoveKind::enPassant || m.kind() == MoveKind::promotion ||
           (m.kind() == MoveKind::normal && pos_.pieceOn(m.to()) != noPiece);
  }

  // The previous best first, then captures of the most valuable pieces.
  void order(MoveList& list, Move first) const {
    auto key = [&](Move m) {
      if (m == first) return infinity;
      if (m.kind() == MoveKind::promotion) return pieceValue[m.promotion()];
      if (!isCapture(m)) return 0;
      Piece victim = pos_.pieceOn(m.to());
      // Cheaper attackers go first: pawn takes queen is 900 - 10 = 890, queen takes queen 810.
      // Even queen takes pawn, at 10, precedes quiet moves.
      return (victim == noPiece ? 100 : pieceValue[typeOf(victim)]) - pieceValue[typeOf(pos_.pieceOn(m.from()))] / 10;
    };
    std::stable_sort(list.moves, list.moves + list.size, [&](Move a, Move b) { return key(a) > key(b); });
  }

  Position pos_;
  int64_t maxNodes_;
  int64_t nodes_ = 0;
  int ply_ = 0;
};

}  // namespace

Move ownSearch(const Position& pos, int64_t maxNodes) { return Searcher(pos, maxNodes).run(); }

}  // namespace chess
