// Hand-tuned profiles of the pieces. Key points are listed from the bottom of the axis upwards;
// a sharp key point is a corner, the runs between corners are Catmull-Rom curves through the
// key points.
#include "screens/art/piece_profiles.h"

#include <algorithm>
#include <cmath>

namespace screens::art {

namespace {

using platform::Vec2;

// Holds the shapes of the pieces as tables of key points and turns them into point lists. Each
// table begins with the shared foot and adds the body, some ending in a ball from arc, and sample
// then runs curves between the corners. pieceProfile returns the result for the round pieces. The
// knight is described by three functions instead: a pedestal to turn, a side outline, and a
// thickness for a point of that outline.
struct Key {
  float r, y;
  bool sharp = false;
};

// Marks a corner in the tables below; a key without it is a smooth point of a curve.
constexpr bool S = true;

// Adds the key points of an arc about (cr, cy), angles in degrees from +r towards +y.
void arc(std::vector<Key>& keys, float cr, float cy, float radius, float a0, float a1, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = (a0 + (a1 - a0) * static_cast<float>(i) / steps) * 3.14159265f / 180.0f;
    // The clamp matters at 90 degrees, where the cosine may come out slightly below 0 and would
    // put the tip across the axis.
    keys.push_back({std::max(0.0f, cr + radius * std::cos(a)), cy + radius * std::sin(a), false});
  }
}

// Cuts the keys into runs that end at corners. A corner belongs to both its neighbours but is
// emitted once, since each run adds only the points after its start. In the foot, the first three
// corners give three points and the next run, two spans of two steps, gives four more. Fewer than
// two keys give an empty list.
std::vector<Vec2> sample(const std::vector<Key>& keys, int stepsPerSpan = 2) {
  std::vector<Vec2> out;
  size_t start = 0;
  while (start + 1 < keys.size()) {
    size_t end = start + 1;
    while (end + 1 < keys.size() && !keys[end].sharp) ++end;
    std::vector<Vec2> run;
    for (size_t i = start; i <= end; ++i) run.push_back({keys[i].r, keys[i].y});
    if (out.empty()) out.push_back(run.front());
    // Two neighbouring corners are joined by a straight line, with no points between.
    if (run.size() == 2) {
      out.push_back(run.back());
    } else {
      for (size_t i = 0; i + 1 < run.size(); ++i) {
        // A run has no neighbour beyond its ends, so one is made by mirroring the second point
        // through the first. The curve then leaves the corner along its first chord, untouched by
        // the run before. For the pawn's foot, (0.64, 0.07) and (0.605, 0.15) give (0.675, -0.01).
        Vec2 p0 = i == 0 ? run[0] * 2.0f - run[1] : run[i - 1];
        Vec2 p1 = run[i], p2 = run[i + 1];
        Vec2 p3 = i + 2 < run.size() ? run[i + 2] : run[i + 1] * 2.0f - run[i];
        // Starts at 1 because the point at t = 0 is already in the list; t = 1 lands on the next
        // key. With two steps the other point is (9 (p1 + p2) - (p0 + p3)) / 16, about (0.625,
        // 0.111) for the first span of that foot.
        for (int s = 1; s <= stepsPerSpan; ++s) {
          float t = static_cast<float>(s) / stepsPerSpan, t2 = t * t, t3 = t2 * t;
          out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
      }
    }
    start = end;
  }
  // A curve may overshoot its keys, and a negative radius would turn the surface inside out.
  for (auto& p : out) p.x = std::max(0.0f, p.x);
  return out;
}

// The foot every piece shares: a plinth, a torus, then a step into the body.
void foot(std::vector<Key>& k, float R) {
  k.push_back({0, 0, S});
  k.push_back({R, 0, S});
  k.push_back({R, 0.07f, S});
  k.push_back({R - 0.035f, 0.15f});
  k.push_back({R - 0.11f, 0.21f, S});
  // Smooth on purpose: the curve runs on into the first body key, so a caller has to append more
  // keys after the foot.
  k.push_back({R - 0.19f, 0.25f});
}

std::vector<Key> pawnKeys() {
  std::vector<Key> k;
  foot(k, 0.64f);
  k.insert(k.end(), {{0.37f, 0.34f}, {0.30f, 0.52f}, {0.25f, 0.76f}, {0.22f, 0.94f, S},
                     {0.36f, 0.97f}, {0.39f, 1.02f}, {0.36f, 1.07f}, {0.21f, 1.10f, S}});
  // The ball starts 58 degrees below its equator, at a radius of about 0.17, just inside the
  // collar's top corner at 0.21, and closes on the axis at a height of 1.75.
  arc(k, 0, 1.43f, 0.32f, -58, 90, 6);
  k.back().sharp = S;
  return k;
}

std::vector<Key> bishopKeys() {
  std::vector<Key> k;
  foot(k, 0.64f);
  k.insert(k.end(), {{0.35f, 0.36f}, {0.27f, 0.62f}, {0.22f, 0.95f}, {0.19f, 1.25f, S}, {0.34f, 1.28f},
                     {0.37f, 1.32f}, {0.34f, 1.36f}, {0.20f, 1.38f, S}, {0.26f, 1.42f}, {0.20f, 1.46f, S},
                     {0.27f, 1.55f}, {0.32f, 1.70f}, {0.29f, 1.86f}, {0.20f, 2.02f}, {0.06f, 2.16f, S},
                     {0.05f, 2.20f, S}});
  arc(k, 0, 2.30f, 0.095f, -58, 90, 4);
  k.back().sharp = S;
  return k;
}

std::vector<Key> rookKeys() {
  std::vector<Key> k;
  foot(k, 0.66f);
  // After the rim at 1.60 the profile turns inwards and then down, which makes the hollow's wall
  // face the axis and its floor face up.
  k.insert(k.end(), {{0.44f, 0.35f}, {0.42f, 0.60f}, {0.41f, 1.00f}, {0.42f, 1.24f, S}, {0.48f, 1.33f},
                     {0.55f, 1.42f, S}, {0.56f, 1.50f, S}, {0.56f, 1.60f, S}, {0.40f, 1.60f, S},
                     {0.40f, 1.38f, S}, {0, 1.38f, S}});  // a deep hollow: its floor hides behind the rim
  return k;
}

std::vector<Key> queenKeys() {
  std::vector<Key> k;
  foot(k, 0.69f);
  k.insert(k.end(), {{0.39f, 0.40f}, {0.30f, 0.70f}, {0.24f, 1.10f}, {0.21f, 1.55f, S}, {0.36f, 1.58f},
                     {0.40f, 1.63f}, {0.36f, 1.68f}, {0.23f, 1.70f, S}, {0.29f, 1.75f}, {0.23f, 1.80f, S},
                     {0.25f, 1.92f}, {0.31f, 2.12f}, {0.40f, 2.30f}, {0.47f, 2.42f, S}, {0.40f, 2.45f, S},
                     {0.28f, 2.42f}, {0.17f, 2.47f}, {0.10f, 2.55f, S}});
  arc(k, 0, 2.66f, 0.12f, -66, 90, 5);
  k.back().sharp = S;
  return k;
}

std::vector<Key> kingKeys() {
  std::vector<Key> k;
  foot(k, 0.72f);
  // Ends in a flat cap of radius 0.10 at a height of 2.70 rather than a ball, since the cross is
  // added as boxes.
  k.insert(k.end(), {{0.41f, 0.40f}, {0.31f, 0.72f}, {0.25f, 1.12f}, {0.22f, 1.58f, S}, {0.37f, 1.61f},
                     {0.41f, 1.66f}, {0.37f, 1.71f}, {0.24f, 1.73f, S}, {0.30f, 1.78f}, {0.24f, 1.83f, S},
                     {0.26f, 1.95f}, {0.32f, 2.15f}, {0.41f, 2.33f}, {0.48f, 2.44f, S}, {0.46f, 2.52f, S},
                     {0.38f, 2.56f}, {0.24f, 2.61f}, {0.11f, 2.65f, S}, {0.10f, 2.70f, S}, {0, 2.70f, S}});
  return k;
}

}  // namespace

std::vector<Vec2> pieceProfile(PieceKind kind) {
  switch (kind) {
    case PieceKind::pawn: return sample(pawnKeys());
    case PieceKind::bishop: return sample(bishopKeys());
    case PieceKind::rook: return sample(rookKeys());
    case PieceKind::queen: return sample(queenKeys());
    case PieceKind::king: return sample(kingKeys());
    case PieceKind::knight: break;
  }
  // Reached for the knight; lathe adds nothing for an empty profile.
  return {};
}

std::vector<Vec2> knightPedestal() {
  std::vector<Key> k;
  foot(k, 0.66f);
  // The flat top at 0.42 lies above the outline's base at 0.30, so the two solids overlap by 0.12
  // and leave no gap.
  k.insert(k.end(), {{0.47f, 0.30f}, {0.46f, 0.36f, S}, {0.46f, 0.42f, S}, {0, 0.42f, S}});
  return sample(k);
}

std::vector<Vec2> knightOutline() {
  // Runs counter-clockwise with y up: along the base to +x, up the mane, over the ear and down the
  // face. The last key repeats the first to close the curve.
  std::vector<Key> k = {
      {-0.48f, 0.30f, S}, {0.50f, 0.30f, S},                                       // base, sunk into the pedestal
      {0.55f, 0.62f}, {0.57f, 0.92f}, {0.53f, 1.26f}, {0.46f, 1.56f}, {0.36f, 1.82f}, // mane
      {0.24f, 2.02f, S},                                                             // nape
      {0.19f, 2.14f}, {0.13f, 2.32f, S},                                             // ear
      {0.05f, 2.16f}, {-0.03f, 2.10f, S},                                            // poll
      {-0.20f, 2.04f}, {-0.38f, 1.92f}, {-0.55f, 1.72f}, {-0.68f, 1.52f},            // face
      {-0.78f, 1.36f}, {-0.82f, 1.26f}, {-0.79f, 1.16f, S},                          // muzzle
      {-0.68f, 1.10f}, {-0.54f, 1.11f}, {-0.40f, 1.18f}, {-0.24f, 1.30f},            // jaw
      {-0.15f, 1.22f, S},                                                            // throat
      {-0.25f, 1.02f}, {-0.36f, 0.80f}, {-0.44f, 0.60f}, {-0.48f, 0.30f, S},         // chest
  };
  auto pts = [&] {
    // sample() clamps r at 0 for profiles; the outline needs negative x, so shift and restore.
    for (auto& key : k) key.r += 10;
    // The shift puts the muzzle's -0.82 at 9.18, well clear of the clamp. Three steps a span,
    // against two for the profiles, make the outline smoother.
    auto s = sample(k, 3);
    for (auto& p : s) p.x -= 10;
    return s;
  }();
  pts.pop_back();  // the last point repeats the first
  return pts;
}

float knightHalfThickness(Vec2 p) {
  // Thick at the neck, thinner towards the muzzle and the ear.
  float t = std::clamp((p.x + 0.82f) / 1.3f, 0.0f, 1.0f);
  // Runs from 0.15 at the muzzle, x = -0.82, to 0.27 at x = 0.48 and beyond.
  float h = 0.15f + 0.12f * t;
  // Begins at nothing at a height of 2, so the side has no step there. The ear's tip at (0.13,
  // 2.32) loses 0.08 and comes to about 0.158.
  if (p.y > 2.0f) h -= (p.y - 2.0f) * 0.25f;
  return h;
}

// Heights kept by hand beside the key tables: the queen's 1.55 and 1.70 are the corners below and
// above her collar. Moving such a key means changing its height here too.
std::vector<float> collarLines(PieceKind kind) {
  switch (kind) {
    case PieceKind::pawn: return {0.21f};
    case PieceKind::bishop: return {0.21f, 1.25f, 1.38f};
    case PieceKind::knight: return {0.21f};
    case PieceKind::rook: return {0.21f, 1.24f, 1.50f};
    case PieceKind::queen: return {0.23f, 1.55f, 1.70f};
    case PieceKind::king: return {0.23f, 1.58f, 1.73f};
  }
  return {};
}

}  // namespace screens::art
