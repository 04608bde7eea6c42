// One drag of the position editor: a piece taken from the palette follows its finger above the
// board, and the cell under it shows whether a drop there would be accepted (green) or refused
// (red).
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace screens::game::editor {

class RaycastManager;

// The piece code of palette entry i: white pawn, bishop, knight, rook, queen, then black queen,
// rook, knight, bishop, pawn. The palette holds no king.
constexpr int paletteCode(int entry) { return entry < 5 ? 2 * entry + 1 : 20 - 2 * entry; }

class NewPawn {
 public:
  // Starts the drag of finger `ID` from palette entry `entry` at screen point `position`
  // (pixels, origin lower-left): a new piece image over everything on the screen.
  NewPawn(int ID, int entry, RaycastManager& raycast, platform::Vec2 position);

  // The image follows the finger; the cell under it is highlighted.
  void move(platform::Vec2 position);
  // Ends the drag without a drop: the piece is discarded, and its highlight with it.
  void discard();

  int ID;
  int type;
  platform::Ref<platform::Image> rect;
  RaycastManager* raycast;
  int lastC = -1, lastR = -1;

 private:
  void highlight(const std::string& ray);
};

}  // namespace screens::game::editor
