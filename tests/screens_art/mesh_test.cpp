// The piece models: well-formed, outward-facing, small, and sized to stand on one square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "screens/art/materials.h"
#include "screens/art/piece_meshes.h"
#include "screens/art/piece_profiles.h"
#include "screens/art/polygon.h"

namespace screens::art {

// Found by argument lookup, so it lives beside PieceKind rather than in the unnamed namespace.
void PrintTo(PieceKind k, std::ostream* os);
void PrintTo(PieceKind k, std::ostream* os) { *os << kindName(k); }

namespace {

struct Bounds {
  platform::Vec3 lo{1e9f}, hi{-1e9f};
};

Bounds boundsOf(const platform::Mesh& m, float scale) {
  Bounds b;
  for (auto p : m.positions) {
    b.lo = glm::min(b.lo, p * scale);
    b.hi = glm::max(b.hi, p * scale);
  }
  return b;
}

class PieceMeshTest : public ::testing::TestWithParam<PieceKind> {};

TEST_P(PieceMeshTest, IsWellFormedAndSmall) {
  const platform::Mesh& m = *pieceMesh(GetParam());
  ASSERT_FALSE(m.positions.empty());
  EXPECT_EQ(m.normals.size(), m.positions.size());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  EXPECT_LT(m.indices.size() / 3, 5000u);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
  for (auto n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

struct Winding {
  double volume = 0;
  size_t disagree = 0;  // triangles whose winding goes against their vertices' normals
};

Winding windingOf(const platform::Mesh& m) {
  Winding w;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    auto a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    w.volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    auto face = glm::cross(b - a, c - a);
    auto n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(face, n) <= 0) ++w.disagree;
  }
  return w;
}

// A closed mesh wound counter-clockwise from outside encloses a positive volume, and each
// triangle's winding agrees with its vertices' normals.
TEST_P(PieceMeshTest, FacesOutwards) {
  const Winding w = windingOf(*pieceMesh(GetParam()));
  EXPECT_GT(w.volume, 0.1);
  EXPECT_EQ(w.disagree, 0u);
}

// The 3D board's lighter model is the same piece: as tall, as wide within the chord of its
// coarser lathe, facing outwards, with fewer triangles.
TEST_P(PieceMeshTest, BoardModelIsTheSamePieceLighter) {
  const PieceKind kind = GetParam();
  const platform::Mesh& light = *boardModels()[static_cast<size_t>(kind) - 1];
  const platform::Mesh& full = *pieceMesh(kind);
  EXPECT_EQ(light.name, full.name);
  EXPECT_LT(light.indices.size(), full.indices.size());
  const Bounds a = boundsOf(light, 1), b = boundsOf(full, 1);
  EXPECT_NEAR(a.hi.y, b.hi.y, 1e-3f);
  EXPECT_NEAR(a.lo.y, b.lo.y, 1e-3f);
  EXPECT_GT(a.hi.x - a.lo.x, 0.97f * (b.hi.x - b.lo.x));
  EXPECT_GT(a.hi.z - a.lo.z, 0.97f * (b.hi.z - b.lo.z));
  const Winding w = windingOf(light);
  EXPECT_GT(w.volume, 0.95 * windingOf(full).volume);
  EXPECT_EQ(w.disagree, 0u);
}

// Scaled as the board scales it, a piece stands on y = 0 within one square.
TEST_P(PieceMeshTest, StandsOnOneSquare) {
  Bounds b = boundsOf(*pieceMesh(GetParam()), boardScale(GetParam()));
  EXPECT_NEAR(b.lo.y, 0.0f, 1e-4f);
  EXPECT_GT(b.hi.y, 0.6f);
  EXPECT_LT(b.hi.y, 1.8f);
  for (float extent : {-b.lo.x, b.hi.x, -b.lo.z, b.hi.z}) {
    EXPECT_GT(extent, 0.2f);
    EXPECT_LE(extent, 0.45f);  // a little space is left to the next square
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PieceMeshTest,
                         ::testing::Values(PieceKind::pawn, PieceKind::bishop, PieceKind::knight, PieceKind::rook,
                                           PieceKind::queen, PieceKind::king),
                         [](const auto& info) { return std::string(kindName(info.param)); });

TEST(PieceMeshes, RankByHeightAsOnABoard) {
  auto height = [](PieceKind k) { return boundsOf(*pieceMesh(k), boardScale(k)).hi.y; };
  EXPECT_LT(height(PieceKind::pawn), height(PieceKind::rook));
  EXPECT_LT(height(PieceKind::rook), height(PieceKind::knight));
  EXPECT_LT(height(PieceKind::knight), height(PieceKind::bishop));
  EXPECT_LT(height(PieceKind::bishop), height(PieceKind::queen));
  EXPECT_LT(height(PieceKind::queen), height(PieceKind::king));
}

// The knight is a head in profile, not a body of revolution: long towards its muzzle (-x),
// narrow across (z).
TEST(PieceMeshes, KnightHasAHeadThatLooksOneWay) {
  const platform::Mesh& m = *pieceMesh(PieceKind::knight);
  float reachAbovePedestal = 0, depthAbovePedestal = 0;
  for (auto p : m.positions)
    if (p.y > 1.0f) {
      reachAbovePedestal = std::max(reachAbovePedestal, -p.x);
      depthAbovePedestal = std::max(depthAbovePedestal, std::abs(p.z));
    }
  EXPECT_GT(reachAbovePedestal, 0.7f);
  EXPECT_LT(depthAbovePedestal, 0.35f);
}

TEST(PieceMeshes, ModelsAndMaterialsAreShared) {
  EXPECT_EQ(pawnModels()[2], pieceMesh(PieceKind::knight));
  EXPECT_EQ(pawnModels()[0]->name, "pawn");
  EXPECT_EQ(pawnModels()[5]->name, "king");
  EXPECT_EQ(whiteMaterial(), whiteMaterial());
  EXPECT_NE(whiteMaterial()->baseColor, blackMaterial()->baseColor);
  EXPECT_GT(whiteMaterial()->specular, 0.0f);
  EXPECT_GT(blackMaterial()->specular, 0.0f);
}

// Thinning a profile keeps its ends and its corners, and every point it leaves out lies within
// the tolerance of what is kept.
TEST(SimplifiedPolyline, KeepsEndsCornersAndStaysWithinTolerance) {
  using platform::Vec2;
  struct Case {
    std::vector<Vec2> line;
    float tolerance;
    size_t kept;
  };
  const std::vector<Case> cases{
      {{{0, 0}, {1, 0.001f}, {2, -0.001f}, {3, 0}}, 0.01f, 2},  // a wobbly straight line: its ends
      {{{0, 0}, {1, 0}, {1, 1}}, 0.01f, 3},                     // a corner stays
      {{{0, 0}, {1, 0}}, 0.5f, 2},
      {{{0, 0}, {1, 0.2f}, {2, 0}}, 0, 3},                      // no tolerance: unchanged
  };
  for (const Case& c : cases) {
    const auto out = simplified(c.line, c.tolerance);
    EXPECT_EQ(out.size(), c.kept);
    EXPECT_EQ(out.front(), c.line.front());
    EXPECT_EQ(out.back(), c.line.back());
  }
  for (PieceKind kind : {PieceKind::pawn, PieceKind::bishop, PieceKind::rook, PieceKind::queen, PieceKind::king}) {
    const auto full = pieceProfile(kind);
    const auto thin = simplified(full, kBoardDetail.tolerance);
    EXPECT_LT(thin.size(), full.size());
    for (Vec2 p : full) {
      float nearest = 1e9f;
      for (size_t i = 0; i + 1 < thin.size(); ++i) nearest = std::min(nearest, distanceToSegment(p, thin[i], thin[i + 1]));
      EXPECT_LE(nearest, kBoardDetail.tolerance + 1e-6f) << kindName(kind);
    }
  }
}

}  // namespace
}  // namespace screens::art
