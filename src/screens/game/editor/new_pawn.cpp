// One drag of the position editor.
#include "screens/game/editor/new_pawn.h"

#include "core/ui_game.h"
#include "screens/game/editor/raycast_manager.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace screens::game::editor {

using platform::GameObject;
using platform::Vec2;

namespace {

// How many canvas units one unit of the pieces layer spans on screen: the board is drawn at the
// window's scale, and the dragged piece, which hangs from the canvas, must look as big.
float boardScale(const GameObject& gridPawns) {
  Vec2 corners[4];
  gridPawns.rect().canvasCorners(corners);
  const float w = gridPawns.rect().width();
  return w > 0 ? glm::length(corners[3] - corners[0]) / w : 1.0f;
}

}  // namespace

NewPawn::NewPawn(int ID_, int entry, RaycastManager& raycast_, Vec2 position)
    : ID(ID_), type(paletteCode(entry)), raycast(&raycast_) {
  core::uiGame& g = *raycast->uiGame();
  GameObject* root = raycast->canvas();
  if (!root || !g.image || !g.gridPawns) return;
  platform::Runtime::current().ensureLayout();
  // Hung from the canvas itself, after everything else, so it is drawn over the board.
  GameObject& piece = platform::instantiate(g.image, root);
  piece.setName("newPawn");
  const float w = g.gridPawns->rect().width() / 8.0f;
  auto& r = piece.rect();
  r.setLocalScale(boardScale(*g.gridPawns));
  auto* element = piece.getComponent<platform::LayoutElement>();
  (element ? *element : piece.addComponent<platform::LayoutElement>()).ignoreLayout = true;
  r.setAnchors({0, 0}, {0, 0});
  r.setPivot({0.5f, 0.08f});  // the finger holds it near its bottom centre
  r.setSizeDelta({w, g.threeDim ? 2 * w : w});
  auto* img = piece.getComponent<platform::Image>();
  if (!img) img = &piece.addComponent<platform::Image>();
  img->setRaycastTarget(false);
  img->setSprite((g.threeDim ? g.images3D : g.images2D)[static_cast<size_t>(type)]);
  rect = piece.getComponentRef<platform::Image>();
  move(position);
}

void NewPawn::move(Vec2 position) {
  if (!rect) return;
  GameObject& piece = rect->gameObject();
  if (GameObject* parent = piece.parent()) {
    Vec2 corners[4];
    parent->rect().canvasCorners(corners);
    const float scale = platform::Canvas::scaleFactor(platform::screen::size());
    piece.rect().setAnchoredPosition(position / scale - corners[0]);
  }
  highlight(RaycastManager::cellIn(raycast->raycastResults(position)));
}

void NewPawn::highlight(const std::string& ray) {
  if (ray.size() != 2) return;
  const int c = ray[0] - '0', r = ray[1] - '0';
  if (c == lastC && r == lastR) return;
  core::uiGame& g = *raycast->uiGame();
  for (auto& column : g.cell) column.fill(core::cellColor::bianco);
  if (c >= 0 && c < 8 && r >= 0 && r < 8)
    g.cell[c][r] = g.checkKing(c, r, type) ? core::cellColor::rosso : core::cellColor::verde;
  g.aggiorna(false);
  lastC = c;
  lastR = r;
}

void NewPawn::discard() {
  if (lastC >= 0 && lastC < 8 && lastR >= 0 && lastR < 8) highlight(kNoCell);
  if (rect) platform::destroy(&rect->gameObject());
}

}  // namespace screens::game::editor
