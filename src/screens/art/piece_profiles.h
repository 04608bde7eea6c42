// The shapes of the pieces, shared by the meshes and the flat set so that both sets are the same
// pieces: the half-profiles of the round pieces (radius r, height y), the knight's side outline
// and the ornaments that a lathe cannot make.
//
// Units are model units: a piece stands on y = 0, up is +y, and the board scales every model by
// 0.52 (pawns by a further 0.9), after which one unit is one square. So a king is 3.18 units tall
// (1.65 squares) on a base of radius 0.72 (0.75 of a square across).
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "screens/art/piece_codes.h"

namespace screens::art {

inline constexpr float kModelSize = 0.52f;  // the board's scale of every model
inline constexpr float kPawnSize = 0.9f;    // a further scale for pawns

// Model units to squares for a piece of this kind.
inline constexpr float boardScale(PieceKind kind) { return kind == PieceKind::pawn ? kModelSize * kPawnSize : kModelSize; }

// The half-profile from the bottom of the axis to its top, as a polyline of (r, y) with the
// smooth runs already sampled. Empty for the knight, whose pedestal is `knightPedestal()`.
std::vector<platform::Vec2> pieceProfile(PieceKind kind);
std::vector<platform::Vec2> knightPedestal();

// The knight's head seen from its right side, counter-clockwise (x, y), muzzle towards -x.
std::vector<platform::Vec2> knightOutline();
// Half the thickness of the head at a point of the outline plane.
float knightHalfThickness(platform::Vec2 p);
// Where the eye sits on the outline plane, and its radius.
inline constexpr platform::Vec2 kKnightEye{-0.30f, 1.78f};
inline constexpr float kKnightEyeRadius = 0.06f;

// The rook's merlons: a ring of blocks on its top.
struct Merlons {
  int count = 5;
  float innerRadius = 0.40f, outerRadius = 0.56f;
  float bottom = 1.60f, top = 1.84f;
  float spanDegrees = 44;  // of each block; the rest of 360 / count is the gap
};
inline constexpr Merlons kRookMerlons{};

// The queen's crown: small balls on the rim of her cup.
struct CrownBalls {
  int count = 9;
  float ringRadius = 0.45f, height = 2.47f, radius = 0.075f;
};
inline constexpr CrownBalls kQueenCrown{};

// The king's cross: an upright bar and a cross bar, centred on the axis (half sizes).
struct Cross {
  float uprightHalfWidth = 0.075f, uprightBottom = 2.66f, uprightTop = 3.18f;
  float barHalfWidth = 0.22f, barBottom = 2.86f, barTop = 3.00f;
  float halfDepth = 0.075f;
};
inline constexpr Cross kKingCross{};

// Heights (y) at which a profile has a collar edge worth a line in the flat drawing.
std::vector<float> collarLines(PieceKind kind);

}  // namespace screens::art
