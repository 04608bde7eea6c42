/*
 * Turns the frame's touches and screen points into board cells by hit testing the canvas, and runs
 * the drags that place pieces in the position editor. Cell lookups go through raycastResults and
 * then cellIn, which knows a cell only by the length of its name. editPawns is the frame step of
 * the drags and newPawns the state it shares with startDrags and endAllDrags. No drag starts while
 * newPawns holds an entry, so an entry must leave the list when its drag is over.
 */
#include "screens/game/editor/raycast_manager.h"

#include <algorithm>

#include "core/ui_game.h"
#include "platform/canvas.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace screens::game::editor {

using platform::GameObject;
using platform::TouchPhase;

std::unique_ptr<RaycastManager> RaycastManager::CreateInstance(core::uiGame& uiGame, GameObject& canvas,
                                                               const std::array<platform::Ref<platform::Image>, 10>& pawnIcons) {
  // std::make_unique cannot reach the protected constructor, hence the plain new.
  return std::unique_ptr<RaycastManager>(new RaycastManager(uiGame, canvas, pawnIcons));
}

RaycastManager::RaycastManager(core::uiGame& uiGame, GameObject& canvas,
                               const std::array<platform::Ref<platform::Image>, 10>& pawnIcons)
    : uiGame_(&uiGame), canvas_(canvas.ref()) {
  // The index is kept because startDrags hands it on as the piece type. An icon that is missing or
  // has no parent leaves its entry empty, and startDrags skips it.
  for (size_t i = 0; i < pawnIcons.size(); ++i)
    if (pawnIcons[i] && pawnIcons[i]->gameObject().parent())
      pawnsRects_[i] = pawnIcons[i]->gameObject().parent()->ref();
}

RaycastManager* RaycastManager::of(const core::uiGame& game) {
  return dynamic_cast<RaycastManager*>(game.raycastManager.get());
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
    // With continuous set, a touch in whatever phase counts, one that ends in this frame included.
    if (!continuous && t.phase != TouchPhase::began) continue;
    // A finger that is off the board does not end the search; the next touch is tried.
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

namespace {

bool contains(const GameObject& rectTransform, platform::Vec2 screenPoint) {
  // Touches come in pixels while the rectangle is tested in canvas units: at a scale factor of 2,
  // pixel (300, 500) is tested as (150, 250).
  const float scale = platform::Canvas::scaleFactor(platform::screen::size());
  return rectTransform.rect().containsCanvasPoint(screenPoint / scale);
}

const platform::Touch* touchOf(int fingerId) {
  for (const auto& t : platform::input::touches())
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

}  // namespace

bool RaycastManager::isTouching(const GameObject& rectTransform, bool inside) const {
  for (const auto& t : platform::input::touches()) {
    if (t.phase != TouchPhase::began) continue;
    // The two values of inside are not opposites over several fingers: when one begins inside and
    // another outside, both calls return true.
    if (contains(rectTransform, t.position) == inside) return true;
  }
  return false;
}

void RaycastManager::editPawns() {
  if (newPawns.empty()) startDrags();
  for (const auto& t : platform::input::touches()) {
    if (t.phase != TouchPhase::moved && t.phase != TouchPhase::stationary) continue;
    for (auto& pawn : newPawns)
      if (pawn.ID == t.fingerId) pawn.move(t.position);
  }
  for (const auto& t : platform::input::touches()) {
    if (t.phase != TouchPhase::ended) continue;
    // The entries leave newPawns before end runs on their copies, so nothing that addPawn sets off
    // can disturb the erasing.
    std::vector<NewPawn> ending;
    std::erase_if(newPawns, [&](const NewPawn& p) {
      if (p.ID != t.fingerId) return false;
      ending.push_back(p);
      return true;
    });
    for (auto& pawn : ending) end(pawn.rect, t.position, pawn.type);
  }
  // A cancelled touch neither moves on nor ends, and a touch can vanish with the window's focus:
  // their drags would block every new one, so their pieces are discarded.
  std::erase_if(newPawns, [](NewPawn& p) {
    // Dropped entries have already left the list, so an ended touch is not taken for a lost one
    // here.
    const platform::Touch* t = touchOf(p.ID);
    if (t && t->phase != TouchPhase::canceled) return false;
    p.discard();
    return true;
  });
}

// Each palette entry in order takes the first touch that began inside it in this frame, so
// several fingers can start drags together.
void RaycastManager::startDrags() {
  for (int i = 0; i < static_cast<int>(pawnsRects_.size()); ++i) {
    GameObject* area = pawnsRects_[static_cast<size_t>(i)].get();
    if (!area || !area->activeInHierarchy()) continue;
    for (const auto& t : platform::input::touches()) {
      if (t.phase != TouchPhase::began || !contains(*area, t.position)) continue;
      newPawns.emplace_back(t.fingerId, i, *this, t.position);
      break;
    }
  }
}

void RaycastManager::end(const platform::Ref<platform::Image>& rect, platform::Vec2 position, int type) {
  // Without an image there is nothing to drop or destroy, and the board is not refreshed either.
  if (!rect) return;
  const std::string cell = cellIn(raycastResults(position));
  if (cell != kNoCell) {
    uiGame_->addPawn(cell, rect, type);
    return;
  }
  // Off the board: the piece is discarded, and the highlight it left (the finger may lift
  // without a last move) goes with it, as with a refused drop.
  uiGame_->aggiorna(true);
  platform::destroy(&rect->gameObject());
}

void RaycastManager::endAllDrags() {
  for (auto& pawn : newPawns) pawn.discard();
  newPawns.clear();
}

}  // namespace screens::game::editor
