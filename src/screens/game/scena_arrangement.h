// The two layout groups that make the game screen fit any window: the screen split (header and
// controls above and below the board on a tall screen, beside it on a wide one) and the board
// fit (the board at a fixed size in its own units, scaled to the largest square that fits).
#pragma once

#include "platform/layout.h"

namespace screens::game {

// Side of the board in its own units: the board picture with its frame. The 8x8 squares inside
// it are kBoardUnits * 8/9 across, one square kBoardUnits / 9.
inline constexpr float kBoardUnits = 900;
inline constexpr float kSquareUnits = kBoardUnits / 9;

// Arranges three children: the header (0), the board area (1) and the controls (2), and an
// optional fourth, the move list (3). On a tall screen they are stacked, the header, the
// controls and the list (`listHeight`) at their preferred heights and the board area taking the
// rest. When a board square beside a controls column of at least `minSideWidth` would be larger
// than the stacked board, the board area takes that square on the left and the header and the
// controls stand on the right, centred together; the list then fills the column below them.
// The split shows or hides the list itself.
class ScreenSplit : public platform::LayoutGroup {
 public:
  float spacing = 10;
  float minSideWidth = 520;
  float maxSideWidth = 900;
  float listHeight = 0;
  // A stacked list shows only while the board area keeps this much of the width.
  float minBoardShare = 0.7f;
  void arrange(platform::GameObject& self) override;
  platform::Vec2 preferredSize(const platform::GameObject& self) const override;
  platform::Vec2 minSize(const platform::GameObject& self) const override;
  // Whether the last arrangement put the controls beside the board.
  bool sideBySide() const { return sideBySide_; }

 private:
  bool sideBySide_ = false;
};

// Every child is a kBoardUnits square, centred and scaled to the largest square that fits the
// area less `margin`. Only position, size and scale are written, so a child's own turn stays;
// everything inside keeps its units whatever the window size, so pieces placed in squares stay
// on them through every resize.
class BoardFit : public platform::LayoutGroup {
 public:
  float margin = 8;
  // Room kept above the board, in board units, for the relief pieces of the far rank, which
  // stand a square taller than their squares.
  float topOverhang = kSquareUnits / 2;
  void arrange(platform::GameObject& self) override;
  platform::Vec2 preferredSize(const platform::GameObject& self) const override;
  platform::Vec2 minSize(const platform::GameObject& self) const override;
};

// Where a card stands: `offset` units from the middle of the board.
class CardPlacement : public platform::Component {
 public:
  platform::Vec2 offset{0, 0};
};

// Arranges the cards among its children (those with a CardPlacement) in the layout pass itself:
// each as tall as its own layout group would like and centred on `centreOn` (the board) plus its
// offset. The object spans the whole canvas; so a card is right on the very frame it shows.
class CardsOverBoard : public platform::LayoutGroup {
 public:
  platform::Ref<platform::GameObject> centreOn;
  float cardWidth = 780;
  void arrange(platform::GameObject& self) override;
  platform::Vec2 preferredSize(const platform::GameObject& self) const override;
  platform::Vec2 minSize(const platform::GameObject& self) const override;
};

}  // namespace screens::game
