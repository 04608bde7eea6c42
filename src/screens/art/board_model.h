// The 3D board set's own models: the squares, the wooden frame with its inlaid coordinates, the
// table it stands on, and the soft contact shadow under a piece. Board units: one square is one
// unit, the playing surface lies at y = 0 with up +y, file a towards +x and rank 8 towards +z
// (the way the 3D screen's pivot lays out the pieces).
#pragma once

#include "platform/mesh.h"

namespace screens::art {

inline constexpr float kBoardFrameWidth = 0.62f;  // the rim around the 8 x 8 squares
inline constexpr float kBoardFrameRise = 0.035f;  // the rim stands a little above the squares
inline constexpr float kBoardDepth = 0.32f;       // thickness of the whole board

struct BoardModel {
  platform::MeshHandle lightSquares, darkSquares, frame, coordinates, table;
  platform::MaterialHandle lightWood, darkWood, frameWood, inlay, tableWood;
};

// Built on first use and shared afterwards.
const BoardModel& boardModel();

// A soft shadow: one translucent disc fading from the middle to its rim, just over y = 0 in
// model units, a little wider than a piece's base.
platform::MeshHandle contactShadowMesh();
platform::MaterialHandle contactShadowMaterial();

}  // namespace screens::art
