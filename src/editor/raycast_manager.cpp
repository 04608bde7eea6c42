/*
 * Turns the current touches into answers about the screen. For cells, a touch position is
 * hit-tested against the canvas and the objects found are searched for a cell name; raycast is
 * cellTouch with the touch dropped. The panel test skips the hit test and compares touches with
 * one rectangle. No touch state is kept between calls, so an answer holds only for the frame it
 * was asked in.
 */
#include "editor/raycast_manager.h"

#include "platform/canvas.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace editor {

using platform::GameObject;
using platform::TouchPhase;

std::unique_ptr<RaycastManager> RaycastManager::CreateInstance(platform::Component& uiGame, GameObject& canvas,
                                                               const std::array<platform::Ref<platform::Image>, 10>& pawnIcons) {
  // make_unique could not reach the protected constructor.
  return std::unique_ptr<RaycastManager>(new RaycastManager(uiGame, canvas, pawnIcons));
}

RaycastManager::RaycastManager(platform::Component& uiGame, GameObject& canvas,
                               const std::array<platform::Ref<platform::Image>, 10>& pawnIcons)
    : uiGame_(&uiGame), canvas_(canvas.ref()) {
  // An icon that is unset or has no parent leaves its slot at the default, so indexes still match
  // pawnIcons.
  for (size_t i = 0; i < pawnIcons.size(); ++i)
    if (pawnIcons[i] && pawnIcons[i]->gameObject().parent())
      pawnsRects_[i] = pawnIcons[i]->gameObject().parent()->ref();
}

std::string RaycastManager::cellIn(const std::vector<GameObject*>& hits) {
  for (auto* o : hits)
    if (o->name().size() == 2) return o->name();
  return kNoCell;
}

std::string RaycastManager::raycast(bool continuous) {
  auto touched = cellTouch(continuous);
  return touched ? touched->cell : kNoCell;
}

std::optional<RaycastManager::CellTouch> RaycastManager::cellTouch(bool continuous) const {
  for (const auto& t : platform::input::touches()) {
    if (!continuous && t.phase != TouchPhase::began) continue;
    // A touch that is on no cell does not end the search; the next one is tried.
    if (std::string cell = cellIn(raycastResults(t.position)); cell != kNoCell) return CellTouch{cell, t};
  }
  return std::nullopt;
}

std::vector<GameObject*> RaycastManager::raycastResults(platform::Vec2 position) const {
  std::vector<GameObject*> out;
  GameObject* canvas = canvas_.get();
  if (!canvas) return out;
  for (const auto& hit : platform::hitTest(*canvas, position)) out.push_back(hit.object);
  return out;
}

bool RaycastManager::isTouching(const GameObject& rectTransform, bool inside) const {
  const float scale = platform::Canvas::scaleFactor(platform::screen::size());
  for (const auto& t : platform::input::touches()) {
    if (t.phase != TouchPhase::began) continue;
    // Dividing by the scale turns pixels into canvas units: at scale 2, (300, 80) is tested as
    // (150, 40). With inside false, one new touch outside is enough, even if another is inside.
    if (rectTransform.rect().containsCanvasPoint(t.position / scale) == inside) return true;
  }
  return false;
}

}  // namespace editor
