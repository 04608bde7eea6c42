// The colours every picture of the game shares, so that the board, the icons and the titles
// read as one calm set: warm light wood, a mid brown, a dark wood and an ivory ink.
#pragma once

#include "platform/geometry.h"

namespace screens::art {

using platform::Color;

inline constexpr Color kLightSquare = Color::rgba8(234, 221, 192);
inline constexpr Color kDarkSquare = Color::rgba8(156, 118, 86);
inline constexpr Color kFrameColour = Color::rgba8(84, 60, 44);
inline constexpr Color kCoordinateColour = Color::rgba8(236, 224, 198);

// Interface tiles: an ivory face with a dark-wood rim and ink.
inline constexpr Color kTileFace = Color::rgba8(244, 236, 219);
inline constexpr Color kTileShade = Color::rgba8(222, 207, 178);
inline constexpr Color kInk = Color::rgba8(84, 60, 44);
inline constexpr Color kAccent = Color::rgba8(156, 118, 86);
inline constexpr Color kShadow = Color{0.05f, 0.04f, 0.03f, 1};

// The two sides, as the flat set paints them: the body, its outline and (on ebony) the light
// edge just inside the outline.
inline constexpr Color kIvory = Color::rgba8(248, 243, 232);
inline constexpr Color kIvoryOutline = Color::rgba8(38, 32, 29);
inline constexpr Color kEbony = Color::rgba8(54, 45, 41);
inline constexpr Color kEbonyOutline = Color::rgba8(18, 14, 12);
inline constexpr Color kEbonyEdge = Color::rgba8(214, 203, 182);

}  // namespace screens::art
