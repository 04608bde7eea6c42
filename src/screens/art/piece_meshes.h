// The piece models. Scale convention (see piece_profiles.h): model units, standing on y = 0,
// centred on the y axis, up +y; the board's scale of 0.52 (0.52 * 0.9 for pawns) makes one unit
// one square. The knight looks towards -x; its sides face +z and -z.
// Under a board whose third axis is up, a model template turns the mesh a quarter about x (so
// that +y becomes that axis) and keeps x: the board's turn of -90 degrees about its third axis
// then faces a white knight from -x to +y, towards the eighth rank, and +90 a black one to -y.
#pragma once

#include <array>
#include <vector>

#include "platform/mesh.h"
#include "screens/art/piece_codes.h"

namespace screens::art {

// How finely a model is cut. The relief set is drawn large, one piece a picture. On the 3D board
// a piece is some 60 pixels wide (a model unit some 36 pixels), so 14 segments keep its outline
// within a pixel of round and a profile within 0.012 units of its curve strays by under half a
// pixel; a ball of the queen's crown is some 5 pixels across. The software renderer's time goes
// with the triangles, on the main thread and on its shading threads alike.
struct MeshDetail {
  int segments;           // around the axis
  float tolerance;        // how far the profile may stray from its sampled curve (model units)
  float knightStep;       // spacing of the points along the knight head's outline
  int ornamentSegments;   // around the queen's balls and the knight's eyes
  int merlonSteps;        // along each merlon of the rook
  bool bottom = true;     // the disc a piece stands on, which a camera above the board never sees
};
inline constexpr MeshDetail kReliefDetail{36, 0, 0.04f, 10, 5};
inline constexpr MeshDetail kBoardDetail{16, 0.01f, 0.085f, 6, 2, false};

// The model of one kind, built on first use and shared afterwards.
platform::MeshHandle pieceMesh(PieceKind kind);
// The six models by kind - 1: pawn, bishop, knight, rook, queen, king.
const std::array<platform::MeshHandle, kPieceKinds>& pawnModels();
// The same six, lighter (kBoardDetail), for the 3D board.
const std::array<platform::MeshHandle, kPieceKinds>& boardModels();

// A piece's half-profile as the lathe takes it at this detail: thinned, and without the bottom
// if the detail leaves it out.
std::vector<platform::Vec2> latheProfile(const std::vector<platform::Vec2>& profile, const MeshDetail& detail);

// Builders, uncached.
platform::Mesh buildPieceMesh(PieceKind kind, const MeshDetail& detail = kReliefDetail);
platform::Mesh buildKnightMesh(const MeshDetail& detail = kReliefDetail);

}  // namespace screens::art
