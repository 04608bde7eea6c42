// The touch hit tester of the game screen: which board cell a touch is on, what lies under a
// screen point, whether a touch began inside or outside a panel, and the drags of the position
// editor. Cells are the only objects of the screen with two-character names ("41" is e2); "88"
// stands for no cell.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/board_touches.h"
#include "screens/game/editor/new_pawn.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace core {
class uiGame;
}

namespace screens::game::editor {

using core::kNoCell;

class RaycastManager : public core::BoardTouches {
 public:
  // The hit tester of `canvas`, owned by the game controller `uiGame`. `pawnIcons` are the ten
  // captured-piece icons; their parents are the editor palette's touch areas.
  static std::unique_ptr<RaycastManager> CreateInstance(core::uiGame& uiGame, platform::GameObject& canvas,
                                                        const std::array<platform::Ref<platform::Image>, 10>& pawnIcons);
  // The hit tester `game` made, when it is this one.
  static RaycastManager* of(const core::uiGame& game);

  // The cell under the first touch (in touch order) that is on one: only touches that began in
  // this frame unless `continuous`. kNoCell when there is none.
  std::string raycast(bool continuous) override;
  // The same with the touch itself, for a drag that starts on the cell.
  std::optional<CellTouch> cellTouch(bool continuous) const override;
  std::string cellAt(platform::Vec2 position) const override { return cellIn(raycastResults(position)); }
  // Every interface element under a screen point (pixels, origin lower-left), front-most first.
  std::vector<platform::GameObject*> raycastResults(platform::Vec2 position) const;
  // A touch began in this frame inside `rectTransform` (inside true) or outside it (false).
  bool isTouching(const platform::GameObject& rectTransform, bool inside) const override;
  // The first cell name among `hits`, or kNoCell.
  static std::string cellIn(const std::vector<platform::GameObject*>& hits);

  // One editor drag step, once per frame while the editor is open: fingers that touch a palette
  // icon start drags (only while none is in progress), drags follow their fingers, lifted
  // fingers drop their pieces. A drag whose touch was cancelled or is gone discards its piece.
  void editPawns() override;
  // Ends one drag at the release point: a drop on the cell there, or the piece is discarded.
  void end(const platform::Ref<platform::Image>& rect, platform::Vec2 position, int type);
  // Discards the piece of every drag in progress (the editor closes).
  void endAllDrags() override;

  core::uiGame* uiGame() const { return uiGame_; }
  platform::GameObject* canvas() const { return canvas_.get(); }
  const std::array<platform::Ref<platform::GameObject>, 10>& pawnsRects() const { return pawnsRects_; }
  // The drags in progress.
  std::vector<NewPawn> newPawns;

 protected:
  RaycastManager(core::uiGame& uiGame, platform::GameObject& canvas,
                 const std::array<platform::Ref<platform::Image>, 10>& pawnIcons);

 private:
  void startDrags();
  core::uiGame* uiGame_;  // the owner, which outlives its hit tester
  platform::Ref<platform::GameObject> canvas_;
  std::array<platform::Ref<platform::GameObject>, 10> pawnsRects_;
};

}  // namespace screens::game::editor
