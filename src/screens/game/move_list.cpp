/*
 * Shows a game's moves as numbered pairs in a scrolling list, with as many pairs to a line as the
 * width holds. buildMoveList creates the objects and hands their references to the component; show
 * then stores the content and gives the list a row count and a callback that fills a row.
 * rowCount, show and fillRow each work out the pairs per line from the current width and must
 * agree, or moves would be skipped or land on the wrong line. Picking a move passes its ply,
 * counted from 1, to onPick.
 */
#include "screens/game/move_list.h"

#include <algorithm>
#include <cmath>

#include "platform/layout.h"
#include "platform/layout_dirty.h"
#include "screens/art/palette.h"

namespace screens::game {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Label;
using platform::TextAnchor;

namespace {

// A line is as tall as a button must be to take a finger at the smallest window (40 px at 400 px
// across); it holds as many numbered pairs of moves as its width has room for.
constexpr float kLineHeight = 90;
constexpr float kPairWidth = 400;
constexpr float kTitleHeight = 44;
constexpr float kMoveTextSize = 38;
constexpr Color kListFace = Color::rgba8(30, 35, 42);
constexpr Color kBrowsingFace = Color::rgba8(92, 70, 24);
constexpr Color kBrowsingText = Color::rgba8(255, 206, 84);
constexpr Color kMarkedFace = screens::art::kTileFace;
constexpr Color kNumberText = Color::rgba8(150, 144, 132);

// One unwrapped line that may shrink to 60% of its size to fit, so 38 can go down to 22.8. It
// takes no raycasts, which leaves a tap on a caption to the button beneath it.
Label& text(GameObject& o, float size, Color color, TextAnchor align) {
  auto& l = o.addComponent<Label>();
  l.setFontSize(size);
  l.setColor(color);
  l.setWrap(false);
  l.setBestFit(true, size * 0.6f);
  l.setAlignment(align);
  l.setRaycastTarget(false);
  return l;
}

}  // namespace

// Both divisions round up. Five plies with black first fill 6 half-move slots, so 3 pairs; a width
// of 900 holds 2 pairs a line, which makes 2 rows. The minimum of 1 avoids a division by zero
// while the width is below one pair.
size_t MoveList::rowCount() const {
  const size_t plies = shown_.san.size() + (shown_.blackFirst ? 1 : 0);
  const size_t pairs = (plies + 1) / 2;
  const size_t perLine = std::max<size_t>(1, static_cast<size_t>(rect().width() / kPairWidth));
  return (pairs + perLine - 1) / perLine;
}

// Gives the ply counted from 1, or 0 for an empty half. With black first, pair 0 gives 0 and 1,
// and pair 1 gives 2 and 3. The test against the offset comes first because the unsigned
// subtraction would wrap.
size_t MoveList::plyAt(size_t pair, int half) const {
  // Plies as counted from a white first move: a black first move leaves the first half empty.
  const size_t slot = pair * 2 + static_cast<size_t>(half);
  const size_t offset = shown_.blackFirst ? 1 : 0;
  if (slot < offset || slot - offset >= shown_.san.size()) return 0;
  return slot - offset + 1;
}

// A new width may hold another number of pairs on a line.
void MoveList::update() {
  // show takes its content by value, so it gets a copy here and can safely move it back into
  // shown_. It also records the width, so one change rebuilds the rows once.
  if (rect().width() != shownWidth_) show(shown_);
}

void MoveList::show(MoveListContent c) {
  shown_ = std::move(c);
  shownWidth_ = rect().width();
  if (title) {
    title->setText(shown_.title);
    title->setColor(shown_.browsing ? kBrowsingText : screens::art::kTileFace);
  }
  if (face) face->setColor(shown_.browsing ? kBrowsingFace : kListFace);
  if (!list || !content) return;
  const float width = rect().width();
  list->setItems(*content, rowCount(), [] { return GameObject::create("moveRow"); },
                 [this](GameObject& row, size_t item) { fillRow(row, item); });
  // The marked move in view, the newest line at the bottom when live.
  const size_t perLine = std::max<size_t>(1, static_cast<size_t>(width / kPairWidth));
  const size_t markedSlot = shown_.markedPly == 0 ? 0 : shown_.markedPly - 1 + (shown_.blackFirst ? 1 : 0);
  const float line = static_cast<float>(markedSlot / 2 / perLine);
  list->scrollBy((line + 1) * list->rowHeight - list->rect().height());
  platform::layout::markDirty();
}

void MoveList::fillRow(GameObject& row, size_t item) {
  // The row may still hold the cells of an earlier fill, so they go first; the layout group below
  // is looked up before one is added, so a refilled row keeps its own.
  for (auto& child : row.children()) platform::destroy(child.get());
  const size_t perLine = std::max<size_t>(1, static_cast<size_t>(rect().width() / kPairWidth));
  row.setName("moveRow" + std::to_string(shown_.firstNumber + static_cast<int>(item * perLine)));
  auto& group = row.getComponent<platform::HorizontalLayoutGroup>() ? *row.getComponent<platform::HorizontalLayoutGroup>()
                                                                    : row.addComponent<platform::HorizontalLayoutGroup>();
  group.spacing = 6;
  group.padding = {8, 8, 0, 0};
  group.childControlWidth = true;
  group.childControlHeight = true;
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = true;
  group.childAlignment = TextAnchor::middleLeft;
  for (size_t k = 0; k < perLine; ++k) {
    const size_t pair = item * perLine + k;
    const size_t white = plyAt(pair, 0), black = plyAt(pair, 1);
    if (white == 0 && black == 0) break;
    auto& number = platform::addChild(row, "moveNumber");
    number.addComponent<platform::LayoutElement>().preferredWidth = 90;
    text(number, kMoveTextSize, kNumberText, TextAnchor::middleRight)
        .setText(std::to_string(shown_.firstNumber + static_cast<int>(pair)) + ".");
    for (size_t ply : {white, black}) {
      if (ply == 0 && ply == black) break;  // the newest pair waits for black's move
      auto& cellObject = platform::addChild(row, ply ? "san" + std::to_string(ply) : "moveGap");
      auto& e = cellObject.addComponent<platform::LayoutElement>();
      // Two cells of 145 and the number's 90 take 380 of the pair's 400, which leaves 20 for the
      // gaps of 6.
      e.preferredWidth = (kPairWidth - 110) / 2;
      const bool marked = ply != 0 && ply == shown_.markedPly;
      auto& faceImage = cellObject.addComponent<Image>();
      faceImage.setColor(marked ? kMarkedFace : Color::white().withAlpha(0));
      // Only the white half before a black first move gets here. It shows dots and has no button,
      // so ply 0 is never sent to onPick and never indexes san below.
      if (ply == 0) {
        faceImage.setRaycastTarget(false);
        auto& dots = platform::addChild(cellObject, "moveText");
        dots.rect().stretchToParent();
        text(dots, kMoveTextSize, kNumberText, TextAnchor::middleCenter).setText("...");
        continue;
      }
      auto& b = cellObject.addComponent<platform::Button>();
      b.pressedTint = Color::rgba8(190, 176, 150);
      // The ply is captured by value, as the loop variable is gone by the time of a tap. onPick is
      // read at the tap, so it may be set after the rows are filled.
      b.addListener(*this, [this, ply] {
        if (onPick) onPick(ply);
      });
      auto& caption = platform::addChild(cellObject, "moveText");
      caption.rect().stretchToParent();
      auto& l = text(caption, kMoveTextSize, marked ? screens::art::kInk : screens::art::kTileFace, TextAnchor::middleCenter);
      l.setBold(marked);
      l.setText(shown_.san[ply - 1]);
    }
  }
  platform::layout::markDirty();
}

void MoveList::dump(platform::DumpLines& out) const {
  out.emplace_back("moveListRows", std::to_string(rowCount()));
  out.emplace_back("moveListMarked", std::to_string(shown_.markedPly));
}

// Builds the panel under the parent and returns its component, which has no moves until show is
// given some; onPick is left for the caller to set.
MoveList& buildMoveList(GameObject& parent) {
  auto& o = platform::addChild(parent, "moveList");
  auto& face = o.addComponent<Image>();
  face.setColor(kListFace);
  face.setRaycastTarget(false);
  auto& moveList = o.addComponent<MoveList>();
  moveList.face = face;

  auto& titleObject = platform::addChild(o, "moveListTitle");
  titleObject.rect().setAnchors({0, 1}, {1, 1});
  titleObject.rect().setPivot({0.5f, 1});
  titleObject.rect().setOffsetMin({14, -kTitleHeight});
  titleObject.rect().setOffsetMax({-14, 0});
  moveList.title = text(titleObject, 32, screens::art::kTileFace, TextAnchor::middleLeft);

  auto& rows = platform::addChild(o, "moveRows");
  rows.rect().stretchToParent();
  rows.rect().setOffsetMin({0, 0});
  // Keeps the rows below the title strip, whose height moveListHeight adds back.
  rows.rect().setOffsetMax({0, -kTitleHeight});
  rows.addComponent<Image>().setColor(Color::white().withAlpha(0));  // where a drag on the list lands
  auto& scroll = rows.addComponent<platform::ScrollList>();
  scroll.rowHeight = kLineHeight;
  scroll.wheelStep = kLineHeight;
  moveList.list = scroll;
  auto& content = platform::addChild(rows, "moveContent");
  content.rect().stretchToParent();
  moveList.content = content.ref();
  return moveList;
}

// The panel height that shows this many whole lines under the title: 4 lines need 44 + 360 = 404.
float moveListHeight(int lines) { return kTitleHeight + kLineHeight * static_cast<float>(lines); }

}  // namespace screens::game
