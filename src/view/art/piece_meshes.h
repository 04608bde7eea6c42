// The piece models. Scale convention (see piece_profiles.h): model units, standing on y = 0,
// centred on the y axis, up +y; the board's scale of 0.52 (0.52 * 0.9 for pawns) makes one unit
// one square. The knight looks towards -x; its sides face +z and -z.
// Under a board whose third axis is up, a model template turns the mesh a quarter about x (so
// that +y becomes that axis) and keeps x: the board's turn of -90 degrees about its third axis
// then faces a white knight from -x to +y, towards the eighth rank, and +90 a black one to -y.
#pragma once

#include <array>

#include "platform/mesh.h"
#include "view/art/piece_codes.h"

namespace view::art {

// Lathe segments of the relief set (drawn large, one piece a picture) and of the 3D board, where
// a piece is some 60 pixels wide and 20 segments keep its outline round at a third fewer triangles.
inline constexpr int kReliefSegments = 36;
inline constexpr int kBoardSegments = 20;

// The model of one kind, built on first use and shared afterwards.
platform::MeshHandle pieceMesh(PieceKind kind);
// The six models by kind - 1: pawn, bishop, knight, rook, queen, king.
const std::array<platform::MeshHandle, kPieceKinds>& pawnModels();
// The same six, lighter, for the 3D board.
const std::array<platform::MeshHandle, kPieceKinds>& boardModels();

// Builders, uncached.
platform::Mesh buildPieceMesh(PieceKind kind, int segments = kReliefSegments);
platform::Mesh buildKnightMesh(int segments = kReliefSegments);

}  // namespace view::art
