// The five round pieces as surfaces of revolution, with the ornaments a lathe cannot make.
#include "screens/art/piece_meshes.h"

#include <cmath>
#include <memory>

#include "screens/art/mesh_builder.h"
#include "screens/art/piece_profiles.h"
#include "screens/art/polygon.h"

namespace screens::art {

namespace {

// Builds the piece models by turning a profile about the y axis and adding the rook's merlons, the
// queen's balls or the king's cross to the same builder; the knight has a builder of its own. Two
// sets of six are cached, one for each level of detail. The crease angle lies above the 10 and
// 22.5 degrees between neighbouring wall facets at 36 and 16 segments, so round walls shade
// smoothly while right angles stay sharp.
constexpr float kCreaseDegrees = 38;

}  // namespace

// The size check leaves at least two points, the fewest that lathe can turn into a surface. The
// exact comparison with 0 works because the foot's first key is a literal 0 that sampling passes
// on unchanged.
std::vector<Vec2> latheProfile(const std::vector<Vec2>& profile, const MeshDetail& detail) {
  std::vector<Vec2> out = simplified(profile, detail.tolerance);
  // A profile starts on the axis at the foot: without the bottom it starts at the rim.
  if (!detail.bottom && out.size() > 2 && out.front().x == 0) out.erase(out.begin());
  return out;
}

platform::Mesh buildPieceMesh(PieceKind kind, const MeshDetail& detail) {
  if (kind == PieceKind::knight) return buildKnightMesh(detail);
  MeshBuilder b;
  b.lathe(latheProfile(pieceProfile(kind), detail), detail.segments);
  if (kind == PieceKind::rook) {
    const Merlons& m = kRookMerlons;
    float pitch = 360.0f / static_cast<float>(m.count);
    for (int i = 0; i < m.count; ++i) {
      // Degrees, as ringBlock expects, whereas the queen's balls below are placed in radians.
      float a0 = pitch * static_cast<float>(i) + 15;
      b.ringBlock(m.innerRadius, m.outerRadius, m.bottom, m.top, a0, a0 + m.spanDegrees, detail.merlonSteps);
    }
  } else if (kind == PieceKind::queen) {
    const CrownBalls& c = kQueenCrown;
    for (int i = 0; i < c.count; ++i) {
      float a = 6.28318531f * static_cast<float>(i) / static_cast<float>(c.count);
      // Rings follow from the segments in whole numbers: 10 segments give 6 rings, 6 give 3.
      b.sphere({c.ringRadius * std::cos(a), c.height, c.ringRadius * std::sin(a)}, c.radius, detail.ornamentSegments, detail.ornamentSegments * 3 / 5);
    }
  } else if (kind == PieceKind::king) {
    const Cross& x = kKingCross;
    b.box({-x.uprightHalfWidth, x.uprightBottom, -x.halfDepth}, {x.uprightHalfWidth, x.uprightTop, x.halfDepth});
    // The bar is two arms that start at the upright's sides. One bar right through, at the same
    // depth, would lay its front and back faces on top of the upright's.
    b.box({-x.barHalfWidth, x.barBottom, -x.halfDepth}, {-x.uprightHalfWidth, x.barTop, x.halfDepth});
    b.box({x.uprightHalfWidth, x.barBottom, -x.halfDepth}, {x.barHalfWidth, x.barTop, x.halfDepth});
  }
  return b.build(kindName(kind), kCreaseDegrees);
}

// Asking for one kind builds all six on the first call.
platform::MeshHandle pieceMesh(PieceKind kind) { return pawnModels()[static_cast<size_t>(kind) - 1]; }

namespace {

std::array<platform::MeshHandle, kPieceKinds> modelSet(const MeshDetail& detail) {
  std::array<platform::MeshHandle, kPieceKinds> m;
  for (int k = 1; k <= kPieceKinds; ++k)
    m[static_cast<size_t>(k) - 1] = std::make_shared<const platform::Mesh>(buildPieceMesh(static_cast<PieceKind>(k), detail));
  return m;
}

}  // namespace

const std::array<platform::MeshHandle, kPieceKinds>& pawnModels() {
  static const std::array<platform::MeshHandle, kPieceKinds> models = modelSet(kReliefDetail);
  return models;
}

const std::array<platform::MeshHandle, kPieceKinds>& boardModels() {
  static const std::array<platform::MeshHandle, kPieceKinds> models = modelSet(kBoardDetail);
  return models;
}

}  // namespace screens::art
