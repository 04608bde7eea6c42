// Attack tables: steps and lines built at compile time, sliding pieces by magic bitboards.
#pragma once

#include <array>

#include "engine/library/types.h"

namespace chess {

namespace tables {

constexpr Bitboard fileA = 0x0101010101010101ULL;
constexpr Bitboard fileH = fileA << 7;

// Order matters: slide() relies on indices 0 to 3 rising and 4 to 7 falling, and the rook and
// bishop functions pick their directions by index.
constexpr int directions[8][2] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1},     // rising square index
                                  {0, -1}, {-1, 0}, {-1, -1}, {1, -1}};  // falling square index

// File and rank are checked separately, so a step over the edge is dropped instead of wrapping to
// another rank. A knight on a1 keeps just b3 and c2.
constexpr Bitboard stepTargets(Square s, const int (*steps)[2], int count) {
  Bitboard b = 0;
  for (int i = 0; i < count; ++i) {
    int f = fileOf(s) + steps[i][0], r = rankOf(s) + steps[i][1];
    if (f >= 0 && f < 8 && r >= 0 && r < 8) b |= bit(makeSquare(f, r));
  }
  return b;
}

constexpr auto build(auto fn) {
  std::array<Bitboard, 64> t{};
  for (Square s = 0; s < 64; ++s) t[s] = fn(s);
  return t;
}

constexpr int knightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kingSteps[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
constexpr int whitePawnSteps[2][2] = {{-1, 1}, {1, 1}};
constexpr int blackPawnSteps[2][2] = {{-1, -1}, {1, -1}};

// Starts one step away, so s itself is never included, and a ray pointing off the board is empty.
constexpr Bitboard ray(Square s, int dir) {
  Bitboard b = 0;
  int f = fileOf(s) + directions[dir][0], r = rankOf(s) + directions[dir][1];
  for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += directions[dir][0], r += directions[dir][1])
    b |= bit(makeSquare(f, r));
  return b;
}

constexpr auto knight = build([](Square s) { return stepTargets(s, knightSteps, 8); });
constexpr auto king = build([](Square s) { return stepTargets(s, kingSteps, 8); });
constexpr std::array<std::array<Bitboard, 64>, 2> pawn = {
    build([](Square s) { return stepTargets(s, whitePawnSteps, 2); }),
    build([](Square s) { return stepTargets(s, blackPawnSteps, 2); })};
constexpr auto buildRays() {
  std::array<std::array<Bitboard, 64>, 8> t{};
  for (int d = 0; d < 8; ++d)
    for (Square s = 0; s < 64; ++s) t[d][s] = ray(s, d);
  return t;
}
constexpr auto rays = buildRays();

// The ray from s in direction d, cut at the first occupied square (which it includes).
inline Bitboard slide(Square s, int d, Bitboard occupied) {
  Bitboard r = rays[d][s];
  Bitboard blockers = r & occupied;
  if (!blockers) return r;
  // The nearest blocker has the lowest index on a rising ray and the highest on a falling one.
  Square first = d < 4 ? lsb(blockers) : msb(blockers);
  // The blocker's own ray is the part of r beyond it, so XOR removes exactly that. From a1 along
  // the rank with a blocker on d1, b1 to h1 loses e1 to h1, leaving b1 to d1.
  return r ^ rays[d][first];
}

}  // namespace tables

// Slider attacks by magic multiplication: the blockers on a square's rays, multiplied by the
// square's magic number, index its table of attack sets. Filled when the library loads.
namespace magic {
struct Entry {
  Bitboard mask;  // the squares whose occupancy matters (rays without their last square)
  Bitboard factor;
  const Bitboard* attacks;
  unsigned shift;
  Bitboard operator()(Bitboard occupied) const { return attacks[((occupied & mask) * factor) >> shift]; }
};
extern Entry rook[64];
extern Entry bishop[64];
}  // namespace magic

inline Bitboard knightAttacks(Square s) { return tables::knight[s]; }
inline Bitboard kingAttacks(Square s) { return tables::king[s]; }
// The squares a pawn of colour c on s attacks.
inline Bitboard pawnAttacks(Color c, Square s) { return tables::pawn[c][s]; }
inline Bitboard rookAttacks(Square s, Bitboard occupied) { return magic::rook[s](occupied); }
inline Bitboard bishopAttacks(Square s, Bitboard occupied) { return magic::bishop[s](occupied); }

// Ray by ray, for building the magic tables and for checking them.
inline Bitboard slowRookAttacks(Square s, Bitboard occupied) {
  using tables::slide;
  return slide(s, 0, occupied) | slide(s, 1, occupied) | slide(s, 4, occupied) | slide(s, 5, occupied);
}
inline Bitboard slowBishopAttacks(Square s, Bitboard occupied) {
  using tables::slide;
  return slide(s, 2, occupied) | slide(s, 3, occupied) | slide(s, 6, occupied) | slide(s, 7, occupied);
}

namespace tables {
// between[a][b]: the squares strictly between a and b when they share a rank, file or diagonal;
// line[a][b]: that whole line, edge to edge. Both empty for squares that share none.
struct Lines {
  std::array<std::array<Bitboard, 64>, 64> between{}, line{};
};
constexpr Lines buildLines() {
  Lines t;
  for (Square a = 0; a < 64; ++a)
    for (int d = 0; d < 8; ++d)
      for (Bitboard r = rays[d][a]; r; r &= r - 1) {
        Square b = std::countr_zero(r);
        t.between[a][b] = (rays[d][a] ^ rays[d][b]) & ~bit(b);
        t.line[a][b] = rays[d][a] | rays[(d + 4) % 8][a] | bit(a);
      }
  return t;
}
inline constexpr Lines lines = buildLines();
}  // namespace tables

inline Bitboard between(Square a, Square b) { return tables::lines.between[a][b]; }
inline Bitboard lineThrough(Square a, Square b) { return tables::lines.line[a][b]; }

// Every square from a to b on one rank, both ends included.
inline Bitboard rankSpan(Square a, Square b) {
  Square lo = a < b ? a : b, hi = a < b ? b : a;
  // The subtraction sets the bits from lo up to hi - 1. For squares 2 and 5, 32 - 4 = 28, and
  // adding bit 5 gives 60. Equal squares give that single bit.
  return (bit(hi) - bit(lo)) | bit(hi);
}

// Ranks count from 0. The cast comes before the shift because rank 7 moves the mask by 56 bits,
// too far for an int.
constexpr Bitboard rankMask(int rank) { return Bitboard(0xFF) << (8 * rank); }

}  // namespace chess
