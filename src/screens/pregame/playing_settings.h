// playingSettings: the controller of the two pre-game screens. "playCpu" sets up a match
// against the computer (colour, level, the advanced row, the progress text); "playFriend" one
// between two people on one device (colour only). Both start a new match or resume the saved one,
// and the first start ever asks once for the 2D or 3D board.
#pragma once

#include <array>
#include <string>

#include "platform/object.h"
#include "platform/widgets.h"
#include "screens/common/menu_habits.h"

namespace screens::pregame {

struct PlayingSettingsLayout {
  platform::Ref<platform::GameObject> mainCamera;
  std::array<platform::Ref<platform::Image>, 4> images;  // the colour choices
  platform::Ref<platform::GameObject> feedback;          // a status line, hidden until needed
  platform::Ref<platform::Label> feedbackText;
  platform::Ref<platform::GameObject> levelsTransform;  // optional: its first 10 children are the level buttons
  bool isCpuPlaying = false;
  platform::Ref<platform::Label> incitingText;  // optional
  common::Labels Txs;
  common::Labels levelTexts;    // the number labels of the level buttons
  common::Labels levelRatings;  // under each number, the computer's approximate rating at that level
  common::Buttons Bts;
  platform::Ref<platform::Button> graphic1, graphic2;  // 3D and 2D
  platform::Ref<platform::GameObject> chooseGraphic;
  platform::Ref<platform::Button> buttonAdvanced;  // optional
  platform::Ref<platform::Label> advancedText;      // its first text child
  platform::Ref<platform::Button> avvia, load, backButton;
  std::array<platform::Ref<platform::Button>, 4> colour;  // the touch areas of the images
};

class playingSettings : public platform::Component {
 public:
  static constexpr int kLevelButtons = 10;
  static constexpr float kMarked = 1, kUnmarked = 0;
  // A level button's highlight: opaque when chosen, transparent otherwise.
  static constexpr float kChosenAlpha = 1, kOtherAlpha = 0;

  explicit playingSettings(PlayingSettingsLayout layout) : layout_(std::move(layout)) {}
  void start() override;
  void update() override;
  void dump(platform::DumpLines& out) const override;

  void toggleChange(int toggleChanged);
  void levelButton(int level);
  void advancedMode(bool advancedSelected);
  void load();
  void avvia();
  void graphicChoice(bool perspective);
  void backButton();

 private:
  void bindHandlers();
  void showFeedback(const std::string& key);
  // The numbers and ratings of the basic (1..10) or the advanced (11..20) row.
  void labelLevels(bool advancedRow);
  platform::Image* levelImage(int index) const;

  PlayingSettingsLayout layout_;
  std::array<bool, 4> toggle{true, false, false, true};
  bool caricaV = false;
  bool advancedSelected_ = false;
  platform::ListenerId advancedListener_;
};

}  // namespace screens::pregame
