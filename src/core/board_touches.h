// What the match asks of the game screen's touch hit tester: the board cell a touch is on, the
// cell under a screen point, whether a touch began inside a panel, and the editor's drag step.
// The screen's editor provides it (uiGame::makeBoardTouches), so the match never sees its types.
// Cells are the only objects of the screen with two-character names ("41" is e2).
#pragma once

#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"

namespace core {

// The name that stands for no cell.
inline const std::string kNoCell = "88";

class BoardTouches {
 public:
  struct CellTouch {
    std::string cell;
    platform::Touch touch;
  };
  virtual ~BoardTouches() = default;

  // The cell under the first touch that is on one: only touches that began in this frame unless
  // `continuous`. kNoCell when there is none.
  virtual std::string raycast(bool continuous) = 0;
  // The same with the touch itself, for a drag that starts on the cell.
  virtual std::optional<CellTouch> cellTouch(bool continuous) const = 0;
  // The cell under a screen point (pixels, origin lower-left), or kNoCell.
  virtual std::string cellAt(platform::Vec2 position) const = 0;
  // A touch began in this frame inside `rectTransform` (inside true) or outside it (false).
  virtual bool isTouching(const platform::GameObject& rectTransform, bool inside) const = 0;
  // One editor drag step, once per frame while the editor is open.
  virtual void editPawns() = 0;
  // Discards the piece of every drag in progress (the editor closes).
  virtual void endAllDrags() = 0;
};

}  // namespace core
