// The touch hit tester of the game screen: which board cell a touch is on, what lies under a
// screen point, and whether a touch began inside or outside a panel. Cells are the only objects
// of the screen with two-character names ("41" is e2); "88" stands for no cell.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace editor {

inline const std::string kNoCell = "88";

class RaycastManager {
 public:
  // The hit tester of `canvas`, owned by the game controller `uiGame`. `pawnIcons` are the ten
  // captured-piece icons; their parents are the editor palette's touch areas.
  static std::unique_ptr<RaycastManager> CreateInstance(platform::Component& uiGame, platform::GameObject& canvas,
                                                        const std::array<platform::Ref<platform::Image>, 10>& pawnIcons);
  virtual ~RaycastManager() = default;

  // The cell under the first touch (in touch order) that is on one: only touches that began in
  // this frame unless `continuous`. kNoCell when there is none.
  virtual std::string raycast(bool continuous);
  // The same with the touch itself, for a drag that starts on the cell.
  struct CellTouch {
    std::string cell;
    platform::Touch touch;
  };
  std::optional<CellTouch> cellTouch(bool continuous) const;
  // Every interface element under a screen point (pixels, origin lower-left), front-most first.
  std::vector<platform::GameObject*> raycastResults(platform::Vec2 position) const;
  // A touch began in this frame inside `rectTransform` (inside true) or outside it (false).
  bool isTouching(const platform::GameObject& rectTransform, bool inside) const;
  // The first cell name among `hits`, or kNoCell.
  static std::string cellIn(const std::vector<platform::GameObject*>& hits);

  platform::Component* uiGame() const { return uiGame_; }
  const std::array<platform::Ref<platform::GameObject>, 10>& pawnsRects() const { return pawnsRects_; }

 protected:
  RaycastManager(platform::Component& uiGame, platform::GameObject& canvas,
                 const std::array<platform::Ref<platform::Image>, 10>& pawnIcons);

 private:
  platform::Component* uiGame_;  // the owner, which outlives its hit tester
  platform::Ref<platform::GameObject> canvas_;
  std::array<platform::Ref<platform::GameObject>, 10> pawnsRects_;
};

}  // namespace editor
