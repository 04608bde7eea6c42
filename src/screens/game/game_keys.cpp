// Desktop shortcuts: each reaches the handler of the button it stands for, with its refusals.
#include "core/ui_game.h"
#include "platform/input.h"

namespace core {

namespace {

bool held(const char* left, const char* right) {
  return platform::input::getKey(left) || platform::input::getKey(right);
}

}  // namespace

void uiGame::keyboardShortcuts() {
  using platform::input::getKeyDown;
  openDroppedFiles();
  // Letters and digits write a move while the box is open, so the box takes its keys first.
  if (moveBoxKeys()) return;
  const bool ctrl = held("left ctrl", "right ctrl");
  const bool shift = held("left shift", "right shift");
  if (getKeyDown("mouse right")) clearSelection();
  // Escape is the phone's back key.
  if (getKeyDown("escape")) escapeKey();
  const bool undo = ctrl && !shift && getKeyDown("z");
  const bool redo = ctrl && (getKeyDown("y") || (shift && getKeyDown("z")));
  if (undo || redo) {
    pieceDrag.snapBack();
    if (undo) undoButton();
    else redoButton();
  }
  if (ctrl && !shift && getKeyDown("s")) savePgnButton();
  if (ctrl && getKeyDown("c")) copyRecord(!shift);
  if (ctrl && !shift && getKeyDown("v")) pasteRecord();
  // Plain letters go to the move box: the hint and turning the board take Ctrl.
  if (ctrl && !shift && getKeyDown("h")) hintButton();
  if (ctrl && !shift && getKeyDown("f") && !buttonsNotActive()) {
    pieceDrag.snapBack();
    changeViewButton(-1);
  }
  if (ctrl) return;
  boardCursorKeys();
}

}  // namespace core
