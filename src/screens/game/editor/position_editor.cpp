// The position editor's side of the game controller: opening and closing the editor on copies
// of the board and of the piece images, the placement rules, drops, removals by two touches,
// and the editor's dump lines. The commit of a confirmed position is in src/view.
#include <algorithm>

#include "core/ui_game.h"
#include "platform/layout.h"
#include "screens/game/editor/raycast_manager.h"

namespace core {

using platform::GameObject;
using platform::Vec2;

namespace {

bool isKing(int code) { return code == reBianco || code == reNero; }

// The cell of a two-digit cell name, if it is on the board.
std::optional<std::pair<int, int>> cellOf(const std::string& name) {
  if (name.size() != 2) return std::nullopt;
  const int c = name[0] - '0', r = name[1] - '0';
  if (c < 0 || c > 7 || r < 0 || r > 7) return std::nullopt;
  return std::pair<int, int>{c, r};
}

void destroyImage(const platform::Ref<platform::Image>& image) {
  if (image) platform::destroy(&image->gameObject());
}

}  // namespace

void uiGame::editButton() {
  // While a move is being drawn or waits for its promotion piece the board is not settled.
  if (editMode || mustDevicesBeSynch || changingScreen || promoteChoice || redoing) return;
  aggiorna(true);
  if (boardButtons) boardButtons->setActive(false);
  boardButtonsChoice = false;
  switchMode(true);
  boardEditMode = board;
  boardIDsEditMode = boardIDs;
  imagesEnabled.assign(imagesIDs.size(), false);
  imagesIDsEditMode.assign(std::max<size_t>(64, imagesIDs.size()), {});
  for (size_t k = 0; k < imagesIDs.size(); ++k) {
    const auto& match = imagesIDs[k];
    if (!match) continue;
    GameObject& original = match->gameObject();
    imagesEnabled[k] = original.activeSelf();
    original.setActive(false);
    if (!imagesEnabled[k] || !image || !gridPawns) continue;
    GameObject& copy = platform::instantiate(image, gridPawns.get());
    copy.rect().setLocalScale(1.0f);
    copy.rect().setAnchors(original.rect().anchorMin(), original.rect().anchorMax());
    copy.rect().setPivot(original.rect().pivot());
    copy.rect().setAnchoredPosition(original.rect().anchoredPosition());
    copy.rect().setSizeDelta(original.rect().sizeDelta());
    // The copy turns as the match image does, so it looks the same and stands on the same square
    // (a half-turn about its vertical axis would show it upside down on the turned board).
    copy.rect().setHalfTurnAboutHorizontal(original.rect().flippedX());
    copy.rect().setHalfTurnAboutVertical(original.rect().flippedY());
    copy.setName(std::to_string(k));
    auto* img = copy.getComponent<platform::Image>();
    if (!img) img = &copy.addComponent<platform::Image>();
    img->setSprite(match->sprite());
    imagesIDsEditMode[k] = copy.getComponentRef<platform::Image>();
  }
  // The copies are drawn in the order of the match images, which moves and board turns have
  // changed since the ids were given, so nearer pieces still stand over farther ones.
  if (gridPawns) {
    std::vector<GameObject*> drawn;
    for (auto& child : gridPawns->children()) drawn.push_back(child.get());
    for (GameObject* o : drawn)
      for (size_t k = 0; k < imagesIDs.size(); ++k)
        if (imagesIDs[k] && &imagesIDs[k]->gameObject() == o && imagesIDsEditMode[k])
          imagesIDsEditMode[k]->gameObject().setAsLastSibling();
  }
  firstCell.clear();
}

// The relief palette grows and shows its shadows while editing; the flat one keeps its shape.
void uiGame::shapePalette(bool editing) {
  for (auto& icon : pawnsRects) {
    if (!icon) continue;
    icon->rect().setOffsetMin(editing ? Vec2{-15, 0} : Vec2{-10, 0});
    icon->rect().setOffsetMax(editing ? Vec2{15, 55} : Vec2{10, 40});
  }
  for (auto& shadow : shadowsPawns)
    if (shadow) shadow->setEnabled(editing);
}

void uiGame::switchMode(bool editing) {
  browseLive();  // the editor works on the match's own board
  if (numbers) numbers->setActive(!editing);
  if (threeDim) shapePalette(editing);
  if (bottomAction) bottomAction->setActive(!editing);
  if (editBottom) editBottom->setActive(editing);
  // A drag still going when the editor closes would drop onto a board that is no longer edited.
  if (!editing && raycastManager) raycastManager->endAllDrags();
  if (!editing) firstCell.clear();
  editMode = editing;
}

// The image set changed while editing: the editor's pieces and the palette follow it, so that
// no piece of the other set reaches the match.
void uiGame::followImageSet() {
  const auto& sprites = threeDim ? images3D : images2D;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r) {
      const int id = boardIDsEditMode[c][r], code = boardEditMode[c][r];
      if (id < 0 || static_cast<size_t>(id) >= imagesIDsEditMode.size() || code < 1 || code > 12) continue;
      if (auto& img = imagesIDsEditMode[static_cast<size_t>(id)]) {
        img->setSprite(sprites[static_cast<size_t>(code)]);
        applyPieceSize(*img);
      }
    }
  shapePalette(threeDim);
}

void uiGame::cancelEdit() {
  if (!editMode) return;
  switchMode(false);
  boardEditMode = {};
  for (auto& column : boardIDsEditMode) column.fill(-1);
  for (auto& copy : imagesIDsEditMode) destroyImage(copy);
  imagesIDsEditMode.clear();
  for (size_t k = 0; k < imagesIDs.size() && k < imagesEnabled.size(); ++k)
    if (imagesIDs[k]) imagesIDs[k]->gameObject().setActive(imagesEnabled[k]);
  imagesEnabled.clear();
  aggiorna(true);
}

void uiGame::confirmEdit() {
  if (!editMode || isAskingConfirm) return;
  askConfirm(action::editClose);
}

bool uiGame::checkKing(int c, int r, int type) {
  if (c < 0 || c > 7 || r < 0 || r > 7) return true;
  int& square = boardEditMode[c][r];
  if (isKing(square)) return true;
  const int old = square;
  square = type;
  Pedina king;
  const bool attacked = detectCheck(king, !player, boardEditMode);
  square = old;
  return attacked;
}

void uiGame::addPawn(const std::string& ray, const Ref<platform::Image>& rect, int type) {
  if (!rect) return;
  auto at = cellOf(ray);
  if (!at || checkKing(at->first, at->second, type)) {
    aggiorna(true);
    destroyImage(rect);
    return;
  }
  auto [c, r] = *at;
  boardEditMode[c][r] = type;
  int& id = boardIDsEditMode[c][r];
  if (id < 0 || static_cast<size_t>(id) >= imagesIDsEditMode.size()) {
    auto free = std::find_if(imagesIDsEditMode.begin(), imagesIDsEditMode.end(), [](const auto& s) { return !s; });
    if (free == imagesIDsEditMode.end()) free = imagesIDsEditMode.insert(imagesIDsEditMode.end(), {});
    id = static_cast<int>(free - imagesIDsEditMode.begin());
  } else {
    destroyImage(imagesIDsEditMode[static_cast<size_t>(id)]);
  }
  imagesIDsEditMode[static_cast<size_t>(id)] = rect;
  GameObject& piece = rect->gameObject();
  piece.setParent(gridPawns.get());  // last child: drawn over the pieces already there
  piece.setName(std::to_string(id));
  auto& t = piece.rect();
  t.setLocalScale(1.0f);
  t.setRotationZ(0);
  t.setHalfTurnAboutVertical(false);
  t.setHalfTurnAboutHorizontal(!whiteView);
  t.setAnchors({0, 0}, {0, 0});
  t.setPivot({0, 0});
  const float w = cellSize();
  t.setAnchoredPosition({c * w, r * w});
}

void uiGame::editorTouchStep() {
  if (!raycastManager) return;
  const std::string touched = raycastManager->raycast(false);
  auto at = cellOf(touched);
  if (!at) return;
  auto [c, r] = *at;
  if (touched == firstCell) {
    cell[c][r] = cellColor::bianco;
    boardEditMode[c][r] = vuoto;
    int& id = boardIDsEditMode[c][r];
    if (id >= 0 && static_cast<size_t>(id) < imagesIDsEditMode.size()) destroyImage(imagesIDsEditMode[static_cast<size_t>(id)]);
    id = -1;
    firstCell.clear();
    aggiorna(false);
    return;
  }
  if (boardEditMode[c][r] == vuoto) return;
  for (auto& column : cell) column.fill(cellColor::bianco);
  if (isKing(boardEditMode[c][r])) {
    cell[c][r] = cellColor::verde;  // a king is never removed
    firstCell.clear();
  } else {
    cell[c][r] = cellColor::rosso;
    firstCell = touched;
  }
  aggiorna(false);
}

std::unique_ptr<BoardTouches> uiGame::makeBoardTouches() {
  return screens::game::editor::RaycastManager::CreateInstance(*this, *canvas, pawnsRects);
}

void uiGame::dumpEditor(platform::DumpLines& out) const {
  out.emplace_back("editMode", editMode ? "1" : "0");
  const std::string fen = fenOf(boardEditMode, player);
  out.emplace_back("editFen", editMode ? fen.substr(0, fen.find(' ')) : "none");
  std::string drags;
  if (auto* touches = screens::game::editor::RaycastManager::of(*this))
    for (const auto& pawn : touches->newPawns)
      drags += (drags.empty() ? "" : " ") + std::to_string(pawn.ID) + ":" + std::to_string(pawn.type);
  out.emplace_back("drags", drags.empty() ? "none" : drags);
}

}  // namespace core
