// The move list and browsing: the list follows the match, and an earlier position can be shown
// on a layer of its own over the board. The match, its pieces and its clocks are never touched.
#include <algorithm>

#include "core/ui_game.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "settings/lang.h"

namespace core {

using platform::GameObject;
using settings::Lang;

bool uiGame::browsing() const { return browsePly_.has_value(); }

size_t uiGame::shownPly() const { return browsePly_.value_or(rules().moves().size()); }

void uiGame::browseTo(size_t ply) {
  const PositionRecord& r = rules();
  if (ply >= r.moves().size()) return browseLive();
  if (browsePly_ == ply) return;
  if (!browsePly_) {
    pieceDrag.snapBack();
    clearSelection();
  }
  browsePly_ = ply;
  const Board shown = boardOf(r.positions()[ply]);
  showBrowsedBoard(&shown);
  // The move that led to the shown position keeps its tint; nothing else of the live board shows.
  for (auto& column : cell) column.fill(cellColor::bianco);
  if (ply > 0) {
    const chess::Move m = r.moves()[ply - 1];
    const chess::Square from = m.from();
    const chess::Square to = m.kind() == chess::MoveKind::castling
                                 ? chess::Position::castlingKingTarget(r.positions()[ply - 1].sideToMove(), from, m.to())
                                 : m.to();
    cell[chess::fileOf(from)][chess::rankOf(from)] = cellColor::giallo;
    cell[chess::fileOf(to)][chess::rankOf(to)] = cellColor::giallo;
  }
  aggiorna(false);
  refreshMoveList();
}

void uiGame::browseLive() {
  if (!browsePly_) return;
  browsePly_.reset();
  showBrowsedBoard(nullptr);
  paintRestingCells();
  aggiorna(false);
  refreshMoveList();
}

void uiGame::browseStep(int delta) {
  const size_t live = rules().moves().size();
  const size_t now = shownPly();
  if (delta < 0) browseTo(now == 0 ? 0 : now - 1);
  else if (now < live) browseTo(now + 1);
}

// Left and Right browse while browsing, or while neither the board cursor nor a control has the
// keys (Up or Down puts the cursor on the board, and then they move it); Home and End always
// browse.
bool uiGame::arrowsBrowse() const {
  auto* runtime = platform::Runtime::currentOrNull();
  const bool onControl = runtime && runtime->keyboardFocus().onControl();
  return browsing() || (!cursorRing.shown() && !onControl);
}

// Left and Right step through the moves, Home goes to the start and End back to the match.
void uiGame::browseKeys() {
  using platform::input::getKeyDown;
  touchEndedBrowsing_ = false;
  if (editMode || isAskingConfirm) return;
  if (arrowsBrowse()) {
    if (getKeyDown("left")) browseStep(-1);
    if (getKeyDown("right")) browseStep(1);
  }
  if (getKeyDown("home")) browseTo(0);
  if (getKeyDown("end")) browseLive();
  // A touch on the board while browsing brings the live position back; it moves nothing.
  if (browsePly_ && raycastManager && raycastManager->raycast(false) != kNoCell) {
    browseLive();
    touchEndedBrowsing_ = true;
  }
}

void uiGame::refreshMoveList() {
  // A take-back may leave the browsed position beyond the end of the match.
  if (browsePly_ && *browsePly_ >= rules().moves().size()) {
    browsePly_.reset();
    showBrowsedBoard(nullptr);
  }
  if (!showMoveList) return;
  const PositionRecord& r = rules();
  const bool sanChanged = rulesMoves_ != listMoves_ || Lang::language() != listLanguage_;
  if (sanChanged) {
    listMoves_ = rulesMoves_;
    listLanguage_ = Lang::language();
    listShown_.san = sanMoves(pieceLettersFor(listLanguage_));
  }
  const size_t marked = shownPly();
  const std::string title = browsing() ? Lang::getString("browsingStr") + " " + std::to_string(marked) + "/" +
                                             std::to_string(listShown_.san.size())
                                       : Lang::getString("movesTitleStr");
  const int firstNumber = r.start().fullmoveNumber();
  const bool blackFirst = r.start().sideToMove() == chess::black;
  if (!sanChanged && listShown_.markedPly == marked && listShown_.browsing == browsing() && listShown_.title == title &&
      listShown_.firstNumber == firstNumber && listShown_.blackFirst == blackFirst)
    return;
  listShown_.markedPly = marked;
  listShown_.browsing = browsing();
  listShown_.firstNumber = firstNumber;
  listShown_.blackFirst = blackFirst;
  listShown_.title = title;
  showMoveList(listShown_);
}

// The browsed position again, after the board turned or the piece set changed.
void uiGame::redrawBrowsed() {
  if (!browsePly_) return;
  const Board shown = boardOf(rules().positions()[*browsePly_]);
  showBrowsedBoard(&shown);
}

// The shown board on a layer of its own beside the live pieces, turned as they are.
void uiGame::showBrowsedBoard(const Board* shown) {
  if (!gridPawns || !gridPawns->parent()) return;
  if (!browseLayer) {
    GameObject& layer = platform::addChild(*gridPawns->parent(), "browsePieces");
    browseLayer = layer.ref();
  }
  for (auto& child : browseLayer->children()) platform::destroy(child.get());
  gridPawns->setActive(shown == nullptr);
  browseLayer->setActive(shown != nullptr);
  if (!shown || !image) return;
  auto& layer = browseLayer->rect();
  const auto& live = gridPawns->rect();
  layer.setAnchors(live.anchorMin(), live.anchorMax());
  layer.setPivot(live.pivot());
  layer.setSizeDelta(live.sizeDelta());
  layer.setAnchoredPosition(live.anchoredPosition());
  const float w = cellSize();
  const auto& sprites = threeDim ? images3D : images2D;
  // Far ranks first, so nearer pieces are drawn over them.
  for (int step = 0; step < 8; ++step) {
    const int riga = whiteView ? 7 - step : step;
    for (int col = 0; col < 8; ++col) {
      const int code = (*shown)[col][riga];
      if (code < 1 || code > 12) continue;
      GameObject& piece = platform::instantiate(image, browseLayer.get());
      piece.setName("browsed");
      piece.rect().setLocalScale(1.0f);
      piece.rect().setAnchoredPosition({col * w, riga * w});
      piece.rect().setHalfTurnAboutHorizontal(!whiteView);
      auto* img = piece.getComponent<platform::Image>();
      if (!img) img = &piece.addComponent<platform::Image>();
      img->setSprite(sprites[static_cast<size_t>(code)]);
      applyPieceSize(*img);
    }
  }
}

}  // namespace core
