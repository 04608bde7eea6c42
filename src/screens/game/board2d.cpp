// The 2D board: cells and piece images, highlights, piece sets, the board turn and drawing order.
#include <algorithm>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/layout.h"
#include "platform/layout_dirty.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/layout_dirty.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/frame_time.h"
#include "screens/game/editor/new_pawn.h"
#include "settings/lang.h"

namespace core {

using platform::GameObject;
using platform::Vec2;
using settings::Lang;

void uiGame::awake() {
  // Without a saved choice the board starts in 3D.
  threeDim = platform::prefs::getInt("threeDim", 1) == 1;
  // On a wide screen the board has the banner's place until a banner loads; the start-up routine
  // hands this handler to the ads controller.
  if (ui2DMode && adsArea && screenAspect() > kBannerAspect) {
    adsArea->ignoreLayout = true;
    // Once bannerLoaded_ is set, followScreenAspect no longer takes the banner's place away. The
    // board changes size with the new layout, hence the task that puts the pieces back on their
    // squares.
    bannerLoadedHandler = [this] {
      bannerLoaded_ = true;
      if (adsArea) adsArea->ignoreLayout = false;
      platform::layout::markDirty();
      startTask(relayoutTask());
    };
  }
}

float screenAspect() {
  const Vec2 screen = platform::screen::size();
  // A window of zero height counts as square, which avoids the division.
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

// A resize of the window across either aspect switches its rule, both ways; the opening size
// applied them already (the compact layout only when above its aspect).
void uiGame::followScreenAspect() {
  if (!ui2DMode) return;
  const float aspect = screenAspect();
  const bool compact = aspect > kCompactAspect;
  // On the first call compactShown_ is empty and counts as not compact, so the layout is touched
  // only if the window opens above the aspect.
  if (compactLayout && compactShown_.value_or(false) != compact) compactLayout(compact);
  compactShown_ = compact;
  if (adsArea && !bannerLoaded_ && adsArea->ignoreLayout != (aspect > kBannerAspect)) {
    adsArea->ignoreLayout = aspect > kBannerAspect;
    platform::layout::markDirty();
  }
}

// An eighth of the pieces layer's width: a layer of 800 gives 100. Pending layout is settled
// first, or the width could be out of date. Without a layer the result is 0.
float uiGame::cellSize() const {
  if (!gridPawns) return 0;
  platform::Runtime::current().ensureLayout();
  return gridPawns->rect().width() / 8.0f;
}

void uiGame::applyPieceSize(platform::Image& img) const {
  float c = cellSize();
  // Images of the 3D set are two cells high. Their pivot is the lower-left corner, so they stand
  // on their own square and rise over the one behind.
  img.rect().setSizeDelta({c, threeDim ? 2 * c : c});
}

// Gives null for a negative ID, one past the end, or one whose image is gone. Callers can
// therefore pass the -1 that boardIDs holds for an empty square.
GameObject* uiGame::pieceObject(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= imagesIDs.size() || !imagesIDs[static_cast<size_t>(id)]) return nullptr;
  return &imagesIDs[static_cast<size_t>(id)]->gameObject();
}

void uiGame::setPieceShown(int id, bool shown) {
  if (auto* o = pieceObject(id)) o->setActive(shown);
}

namespace {

// A piece image stands at (col, riga) cells from the pieces layer's lower-left corner.
void placePiece(GameObject& piece, Vec2 position) {
  auto& r = piece.rect();
  r.setAnchors({0, 0}, {0, 0});
  r.setPivot({0, 0});
  r.setAnchoredPosition(position);
}

}  // namespace

// With `create` it builds the cells and one image per piece from `board`, numbering the pieces as
// it goes. Without it, the existing images are replaced by those of the other set, and IDs,
// positions and visibility carry over. That second way expects makeThreeDim to differ from the
// current mode, since it looks the old sprites up in the opposite set. Both ways end by switching
// everything else that depends on the mode.
void uiGame::createUIElements(bool makeThreeDim, bool create) {
  auto& sprites = makeThreeDim ? images3D : images2D;
  if (create) {
    if (gridCells) {
      platform::Runtime::current().ensureLayout();
      if (auto* grid = gridCells->getComponent<platform::GridLayoutGroup>()) {
        float w = gridCells->rect().width() / 8.0f;
        grid->cellSize = {w, w};
      }
      for (int riga = 7; riga >= 0; --riga)
        for (int col = 0; col < 8; ++col) {
          if (!frame) break;
          GameObject& c = platform::instantiate(frame, gridCells.get());
          c.rect().setLocalScale(1.0f);
          if (auto* img = c.getComponent<platform::Image>()) img->setColor(platform::Color::rgba8(255, 255, 255, 0));
          // The name is the column digit and then the riga digit: column 3, riga 5 is "35".
          c.setName(std::string{static_cast<char>('0' + col), static_cast<char>('0' + riga)});
          caselle[col][riga] = c.ref();
        }
    }
    const float w = cellSize();
    int id = 0;
    for (int step = 0; step < 8; ++step) {
      // Starts at the row farthest from the viewer, so that nearer pieces are created later and
      // drawn on top. In white's view a full riga 7 gets IDs 0 to 7.
      int riga = whiteView ? 7 - step : step;
      for (int col = 0; col < 8; ++col) {
        int code = board[col][riga];
        if (code < 1) {
          boardIDs[col][riga] = -1;
          continue;
        }
        if (!image || !gridPawns) {
          boardIDs[col][riga] = -1;
          continue;
        }
        GameObject& piece = platform::instantiate(image, gridPawns.get());
        piece.rect().setLocalScale(1.0f);
        placePiece(piece, {col * w, riga * w});
        piece.rect().setHalfTurnAboutHorizontal(!whiteView);
        auto* img = piece.getComponent<platform::Image>();
        if (!img) img = &piece.addComponent<platform::Image>();
        img->setSprite(sprites[static_cast<size_t>(code)]);
        piece.setName(std::to_string(id));
        if (static_cast<size_t>(id) >= imagesIDs.size()) imagesIDs.resize(static_cast<size_t>(id) + 1);
        imagesIDs[static_cast<size_t>(id)] = piece.getComponentRef<platform::Image>();
        boardIDs[col][riga] = id++;
      }
    }
  } else {
    // The set being left, used to recognise what each image shows.
    auto& old = makeThreeDim ? images2D : images3D;
    if (!image || !gridPawns) return;
    for (size_t k = 0; k < imagesIDs.size(); ++k) {
      auto& current = imagesIDs[k];
      if (!current) continue;
      GameObject& before = current->gameObject();
      // The piece code is recovered from the sprite and not from `board`, as an image may belong
      // to a piece that no longer stands on a square.
      size_t code = 0;
      for (size_t i = 0; i < old.size(); ++i)
        if (old[i] == current->sprite()) {
          code = i;
          break;
        }
      GameObject& piece = platform::instantiate(image, gridPawns.get());
      piece.rect().setLocalScale(1.0f);
      placePiece(piece, before.rect().anchoredPosition());
      piece.rect().setHalfTurnAboutHorizontal(!whiteView);
      auto* img = piece.getComponent<platform::Image>();
      if (!img) img = &piece.addComponent<platform::Image>();
      img->setSprite(sprites[code]);
      piece.setName(std::to_string(k));
      // Pieces hidden by setPieceShown must stay hidden in the new set. `before` is read up to
      // here and for the sibling index, so it is destroyed only after that.
      piece.setActive(before.activeSelf());
      // The new image takes the old one's place in the drawing order.
      piece.setSiblingIndex(before.siblingIndex());
      platform::destroy(&before);
      current = piece.getComponentRef<platform::Image>();
    }
  }
  // Must come before the loop below, because applyPieceSize reads threeDim to choose the height.
  threeDim = makeThreeDim;
  for (auto& img : imagesIDs)
    if (img) applyPieceSize(*img);
  for (int i = 0; i < 10; ++i)
    if (pawnsRects[static_cast<size_t>(i)])
      pawnsRects[static_cast<size_t>(i)]->setSprite(sprites[static_cast<size_t>(screens::game::editor::paletteCode(i))]);
  if (pieces && pieces->childCount() > 0) {
    auto& first = pieces->child(0)->rect();
    first.setOffsetMin({0, makeThreeDim ? 30.0f : 60.0f});
  }
  if (whiteTurn3D) whiteTurn3D->setActive(makeThreeDim);
  if (blackTurn3D) blackTurn3D->setActive(makeThreeDim);
  if (whiteTurn2D) whiteTurn2D->setActive(!makeThreeDim);
  if (blackTurn2D) blackTurn2D->setActive(!makeThreeDim);
  if (boardBackEdge) boardBackEdge->setActive(makeThreeDim);
  // The button names the mode it leads to, not the one on show.
  if (dimenText) dimenText->setText(makeThreeDim ? "2D" : "3D");
  if (dimenButtImg) dimenButtImg->setSprite(threeDim ? buttImg2D : buttImg3D);
}

platform::Task uiGame::relayoutTask() {
  // Waits a frame so that the changed layout can take effect before the board is measured.
  co_await platform::nextFrame();
  if (gridCells) {
    platform::Runtime::current().ensureLayout();
    if (auto* grid = gridCells->getComponent<platform::GridLayoutGroup>()) {
      float w = gridCells->rect().width() / 8.0f;
      grid->cellSize = {w, w};
    }
  }
  placePiecesOnTheirSquares();
}

// Works from boardIDs, so images of pieces that stand on no square keep their old place and size.
// Sorting comes last because it compares the new positions.
void uiGame::placePiecesOnTheirSquares() {
  const float w = cellSize();
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga)
      if (auto* piece = pieceObject(boardIDs[col][riga])) {
        piece->rect().setAnchoredPosition({col * w, riga * w});
        piece->rect().setSizeDelta({w, threeDim ? 2 * w : w});
      }
  sortPiecesByDepth();
}

// Nearer pieces drawn over farther ones.
void uiGame::sortPiecesByDepth() {
  std::vector<platform::Image*> order;
  for (auto& img : imagesIDs)
    if (img) order.push_back(img.get());
  // Farther pieces come first and so are drawn first: in white's view that is the larger y. The
  // sort is stable, so pieces on the same row stay in ID order.
  std::stable_sort(order.begin(), order.end(), [this](platform::Image* a, platform::Image* b) {
    float ya = a->rect().anchoredPosition().y, yb = b->rect().anchoredPosition().y;
    return whiteView ? ya > yb : ya < yb;
  });
  for (size_t i = 0; i < order.size(); ++i) order[i]->gameObject().setSiblingIndex(static_cast<int>(i));
}

void uiGame::aggiorna(bool whiteEverything) {
  if (whiteEverything)
    for (auto& column : cell) column.fill(cellColor::bianco);
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      auto& c = caselle[col][riga];
      if (!c) continue;
      auto* img = c->getComponent<platform::Image>();
      if (!img) continue;
      int v = static_cast<int>(cell[col][riga]);
      // Each cell state from 0 to 3 indexes its own colour; any other value falls back to colour
      // 0.
      img->setColor(colors[static_cast<size_t>(v >= 0 && v < 4 ? v : 0)]);
    }
}

void uiGame::promuovi(int ID1, int c2, int r2, char pw) {
  int code = 0;
  switch (pw) {
    case 'q': code = reginaBianco; break;
    case 'r': code = torreBianco; break;
    case 'b': code = alfiereBianco; break;
    case 'n': code = cavalloBianco; break;
    // An unknown letter leaves before `board` or the image is changed.
    default: platform::log::error("Promozione pedone con codice pedina non valido"); return;
  }
  board[c2][r2] = code + (player == bianco ? 1 : 0);
  replacePiece(ID1, board[c2][r2]);
}

// The image's sprite changes but the object stays, so ID, position and drawing order hold. A
// missing ID or a code outside 0 to 12 is ignored.
void uiGame::replacePiece(int ID, int content) {
  if (ID < 0 || static_cast<size_t>(ID) >= imagesIDs.size() || !imagesIDs[static_cast<size_t>(ID)]) return;
  if (content < 0 || content > 12) return;
  imagesIDs[static_cast<size_t>(ID)]->setSprite((threeDim ? images3D : images2D)[static_cast<size_t>(content)]);
}

// A negative view toggles, 1 asks for white's side and any other value for black's. If that side
// already shows, nothing turns, but the caption and the browsed position are still refreshed.
void uiGame::changeViewButton(int view) {
  bool alreadyThere = view >= 0 && ((view == 1) == whiteView);
  if (!alreadyThere) {
    whiteView = !whiteView;
    if (gridPawns) {
      if (auto* container = gridPawns->parent()) container->rect().setRotationZ(whiteView ? 0.0f : 180.0f);
      float s = whiteView ? -1.0f : 1.0f;
      float c = cellSize();
      // Black's side is the container turned by 180 degrees, with each image half turned to stand
      // upright again. That half turn folds an image to the other side of its pivot, one square
      // away, and moving the layer by one cell makes up for it.
      auto& r = gridPawns->rect();
      // The layer moves one square along its own vertical axis (up while black's side shows).
      r.setOffsetMax(r.offsetMax() + Vec2{0, s * c});
      r.setOffsetMin(r.offsetMin() + Vec2{0, s * c});
      for (auto& img : imagesIDs)
        if (img) img->rect().setHalfTurnAboutHorizontal(!img->rect().flippedX());
      // Reverse the drawing order.
      std::vector<GameObject*> order;
      // The pointers are copied first because setSiblingIndex changes the list of children being
      // walked.
      for (auto& child : gridPawns->children()) order.push_back(child.get());
      // Takes the last child to index 0, then the one before it to index 1, and so on: A B C
      // becomes C A B, then C B A.
      for (size_t i = 0; i < order.size(); ++i) order[order.size() - 1 - i]->setSiblingIndex(static_cast<int>(i));
    }
    if (wordsWhite) wordsWhite->setActive(whiteView);
    if (wordsBlack) wordsBlack->setActive(!whiteView);
  }
  // The caption offers the other side, the one a click would show.
  if (colorViewText) colorViewText->setText(Lang::getString(whiteView ? "blackViewStr" : "whiteViewStr"));
  redrawBrowsed();
}

void uiGame::changeDimButton() {
  createUIElements(!threeDim, false);
  redrawBrowsed();
  if (editMode) followImageSet();
  // threeDim was already flipped by createUIElements, so this saves the new mode, which awake
  // reads at the next start.
  platform::prefs::setInt("threeDim", threeDim ? 1 : 0);
}

// Keeps a piece nearer the bottom edge drawn over the pieces behind it.
void uiGame::reorder(int id) {
  // Finds the first piece nearer the viewer than the moving one and slips it in just beneath. With
  // white's view, the others at y 700, 600 and 100 and the moving piece at 300, the target is
  // index 2. This relies on the others being in depth order already.
  GameObject* moving = pieceObject(id);
  if (!moving || !gridPawns) return;
  float y = moving->rect().anchoredPosition().y;
  int target = -1, index = 0;
  for (auto& child : gridPawns->children()) {
    // The moving piece is not counted, so the index is its place among the others.
    if (child.get() == moving) continue;
    float cy = child->rect().anchoredPosition().y;
    if (whiteView ? cy < y : cy > y) {
      target = index;
      break;
    }
    ++index;
  }
  if (target < 0)
    moving->setAsLastSibling();
  else
    moving->setSiblingIndex(target);
}

void uiGame::showNotice(const std::string& key) { showNoticeText(Lang::getString(key), false); }

void uiGame::showNoticeText(const std::string& text, bool passing, double seconds) {
  // Saved only when no passing notice is up; otherwise a second one would save the first one's
  // text and bring that back at the end.
  if (passing && noticeUntil_ == 0) {
    // What the card showed before comes back when the passing notice goes.
    textUnderNotice_ = engineNoticeStr ? engineNoticeStr->text() : std::string();
    cardUnderNotice_ = engineNotice && engineNotice->activeSelf();
  }
  // 0 means no passing notice is pending. A lasting notice sets it too, which cancels the return
  // to the earlier text.
  noticeUntil_ = passing ? platform::frametime::unscaledTime() + seconds : 0;
  if (engineNoticeStr) engineNoticeStr->setText(text);
  if (engineNotice) engineNotice->setActive(true);
}

void uiGame::hidePassingNoticeWhenDue() {
  // Does its work once the time is reached, so it has to be called regularly while a notice is up.
  if (noticeUntil_ == 0 || platform::frametime::unscaledTime() < noticeUntil_) return;
  noticeUntil_ = 0;
  if (engineNoticeStr) engineNoticeStr->setText(textUnderNotice_);
  if (engineNotice) engineNotice->setActive(cardUnderNotice_);
}

void uiGame::showEngineNotice() {
  // While it starts, a look every 30 frames; once ready, the one look then.
  if (engineNoticeShown || !uci) return;
  if (!uci->uciReady.load(std::memory_order_acquire) && platform::frametime::frameCount() % 30 != 0) return;
  auto state = uci->engineState();
  std::string key;
  if (state == engine::EngineState::noLibrary) key = "engineMissingStr";
  else if (state == engine::EngineState::ownSearchOnly) key = "engineOwnSearchStr";
  // Other states have no message. Nothing is marked as shown then, so a later call looks again.
  if (key.empty()) return;
  // From here on the function returns at its first check, so the warning and the notice come once.
  engineNoticeShown = true;
  platform::log::warning("Engine: " + uci->engineStateReason());
  showNotice(key);
}

}  // namespace core
