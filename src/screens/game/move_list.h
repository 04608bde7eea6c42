// The move list of the game screen: the match's moves in SAN, one row per move number, the
// shown move marked, a title line that says when an earlier position is being browsed. A tap on
// a move asks for the position after it. Rows are made only for the moves in view.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/move_list_content.h"
#include "platform/object.h"
#include "platform/scroll_list.h"
#include "platform/widgets.h"

namespace screens::game {

using platform::Ref;

using core::MoveListContent;

class MoveList : public platform::Component {
 public:
  // The ply a tapped move stands for (1 = after the first move).
  std::function<void(size_t ply)> onPick;
  Ref<platform::ScrollList> list;
  Ref<platform::GameObject> content;
  Ref<platform::Label> title;
  Ref<platform::Image> face;

  void show(MoveListContent content);
  const MoveListContent& shown() const { return shown_; }
  // Rows of the list: one per move number.
  size_t rowCount() const;
  void update() override;
  void dump(platform::DumpLines& out) const override;

 private:
  float shownWidth_ = -1;
  void fillRow(platform::GameObject& row, size_t item);
  // The ply of the white (0) or black (1) move of a row, or 0 when that half is empty.
  size_t plyAt(size_t item, int half) const;
  MoveListContent shown_;
};

// Builds the list as the object "moveList" under `parent`: its title "moveListTitle", the
// scrolling viewport "moveRows" with its rows "moveRow<number>" under "moveContent", each with
// "moveNumber" and the moves "san<ply>".
MoveList& buildMoveList(platform::GameObject& parent);
// The height of a list that shows its title and `lines` lines of moves.
float moveListHeight(int lines);

}  // namespace screens::game
