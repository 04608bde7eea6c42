// The options panel of the game screen: show the legal moves, show a check, show the last
// move's destination, and (3D, two people on one device) turn the board towards the side to
// move. Each toggle writes its field and its preference key at once; the game screen reads the
// fields through the live panel.
#pragma once

#include <functional>

#include "platform/object.h"
#include "platform/widgets.h"

namespace settings {

class GameOptions : public platform::Component {
 public:
  // The live panel (set when it wakes, cleared when it is destroyed), or nullptr.
  static GameOptions* gameOptions;

  bool showMoves = false;
  bool showCheck = false;
  bool showMovements = false;
  bool rotateChessboard = false;

  platform::Ref<platform::Toggle> showMovesToggle;
  platform::Ref<platform::Toggle> showCheckToggle;
  platform::Ref<platform::Toggle> showMovementsToggle;
  platform::Ref<platform::Toggle> rotateChessboardToggle;  // optional: the 3D screen only

  // Redraws the check highlight; the game screen installs it when it starts.
  std::function<void()> refreshCheck;

  void showMovesChanged(bool value);
  void showCheckChanged(bool value);
  void showMovementsChanged(bool value);
  void rotateChessboardChanged(bool value);

  // Wakes: becomes the live panel and binds the toggles' handlers.
  void awake() override;
  // Starts: each toggle and field from its preference key.
  void start() override;
  void onDestroy() override;
};

}  // namespace settings
