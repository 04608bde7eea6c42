#include "screens/game/scena_arrangement.h"

#include <algorithm>

namespace screens::game {

using platform::GameObject;
using platform::Vec2;

namespace {

// Puts a child at a rectangle given from the parent's top-left corner.
void placeFromTopLeft(GameObject& child, Vec2 topLeft, Vec2 size) {
  auto& r = child.rect();
  r.setAnchors({0, 1}, {0, 1});
  r.setSizeDelta(size);
  r.setAnchoredPosition({topLeft.x + size.x * r.pivot().x, -(topLeft.y + size.y * (1 - r.pivot().y))});
}

float preferredHeight(const GameObject& o) {
  if (const auto* group = o.getComponent<platform::LayoutGroup>(); group && group->enabled())
    return group->preferredSize(o).y;
  return o.rect().sizeDelta().y;
}

}  // namespace

void ScreenSplit::arrange(GameObject& self) {
  if (self.childCount() < 3) return;
  GameObject& header = *self.child(0);
  GameObject& board = *self.child(1);
  GameObject& controls = *self.child(2);
  GameObject* list = self.childCount() > 3 ? self.child(3) : nullptr;
  const Vec2 size{self.rect().width() - padding.left - padding.right,
                  self.rect().height() - padding.top - padding.bottom};
  const Vec2 origin{padding.left, padding.top};
  const float headerH = preferredHeight(header), controlsH = preferredHeight(controls);
  // Beside the controls the board is a square as tall as the screen, or as wide as the column
  // leaves; the controls go beside it whenever that square is larger than the stacked board.
  const float fullBoardH = std::max(0.0f, size.y - headerH - controlsH - 2 * spacing);
  const float side = std::min(size.y, size.x - minSideWidth - spacing);
  sideBySide_ = side > std::min(size.x, fullBoardH);
  // A stacked list costs the board its height: it stays out where the board would get small.
  // Beside the board it needs the room of its height under the controls.
  const bool listFits = sideBySide_ ? side - headerH - controlsH - 2 * spacing >= listHeight
                                    : fullBoardH - listHeight - spacing >= minBoardShare * size.x;
  if (list && list->activeSelf() != listFits) list->setActive(listFits);
  if (!listFits) list = nullptr;
  const float boardH = std::max(0.0f, fullBoardH - (list ? listHeight + spacing : 0));
  if (sideBySide_) {
    const float besideWidth = size.x - side - spacing;
    const float columnW = std::min(besideWidth, maxSideWidth);
    const float columnX = side + spacing + (besideWidth - columnW) / 2;
    const float blockH = std::min(size.y, headerH + spacing + controlsH);
    // With a list the column starts at the board's top and the list reaches its bottom.
    const float top = list ? (size.y - side) / 2 : (size.y - blockH) / 2;
    placeFromTopLeft(board, origin + Vec2{0, (size.y - side) / 2}, {side, side});
    placeFromTopLeft(header, origin + Vec2{columnX, top}, {columnW, headerH});
    const float controlsTop = top + headerH + spacing;
    const float shownControlsH = std::max(0.0f, blockH - headerH - spacing);
    placeFromTopLeft(controls, origin + Vec2{columnX, controlsTop}, {columnW, shownControlsH});
    if (list) {
      const float listTop = controlsTop + shownControlsH + spacing;
      const float bottom = std::max((size.y + side) / 2, listTop);
      placeFromTopLeft(*list, origin + Vec2{columnX, listTop}, {columnW, bottom - listTop});
    }
    return;
  }
  placeFromTopLeft(header, origin, {size.x, headerH});
  placeFromTopLeft(board, origin + Vec2{0, headerH + spacing}, {size.x, boardH});
  placeFromTopLeft(controls, origin + Vec2{0, headerH + boardH + 2 * spacing}, {size.x, controlsH});
  if (list) placeFromTopLeft(*list, origin + Vec2{0, headerH + boardH + controlsH + 3 * spacing}, {size.x, listHeight});
}

Vec2 ScreenSplit::preferredSize(const GameObject& self) const { return self.rect().rect().size(); }
Vec2 ScreenSplit::minSize(const GameObject& self) const { return self.rect().rect().size(); }

void BoardFit::arrange(GameObject& self) {
  const float tall = kBoardUnits + topOverhang;
  const float scale = std::max(0.0f, std::min((self.rect().width() - 2 * margin) / kBoardUnits,
                                              (self.rect().height() - 2 * margin) / tall));
  for (auto& c : self.children()) {
    auto& r = c->rect();
    r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.setPivot({0.5f, 0.5f});
    r.setAnchoredPosition({0, -topOverhang * scale / 2});
    r.setSizeDelta({kBoardUnits, kBoardUnits});
    r.setLocalScale(scale);
  }
}

Vec2 BoardFit::preferredSize(const GameObject&) const { return {0, 0}; }
Vec2 BoardFit::minSize(const GameObject&) const { return {0, 0}; }

void CardsOverBoard::arrange(GameObject& self) {
  const GameObject* target = centreOn.get();
  // The board comes earlier in the tree, so its rectangle is already this pass's.
  const Vec2 centre = target ? target->rect().canvasCenter() - self.rect().canvasCenter() : Vec2{0, 0};
  for (auto& c : self.children()) {
    const auto* placement = c->getComponent<CardPlacement>();
    if (!placement || !c->activeSelf()) continue;
    const auto* column = c->getComponent<platform::LayoutGroup>();
    auto& r = c->rect();
    r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.setPivot({0.5f, 0.5f});
    const Vec2 cardSize{cardWidth, column ? column->preferredSize(*c).y : r.sizeDelta().y};
    r.setSizeDelta(cardSize);
    // Over a board smaller than the card, the card moves in just far enough to stay on screen.
    const Vec2 room = Vec2{std::max(0.0f, self.rect().width() - cardSize.x),
                           std::max(0.0f, self.rect().height() - cardSize.y)} / 2.0f;
    const Vec2 at = centre + placement->offset;
    r.setAnchoredPosition({std::clamp(at.x, -room.x, room.x), std::clamp(at.y, -room.y, room.y)});
  }
}

Vec2 CardsOverBoard::preferredSize(const GameObject& self) const { return self.rect().rect().size(); }
Vec2 CardsOverBoard::minSize(const GameObject& self) const { return self.rect().rect().size(); }

}  // namespace screens::game
