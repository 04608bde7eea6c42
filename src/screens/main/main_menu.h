// main: the controller of the menu scene "main", the screen the others return to. It shows the
// title in the player's language and the personal-data notice, and its buttons open the other
// screens. The consent controller and the rating prompt sit beside it on "Main Camera".
#pragma once

#include <string>

#include "platform/layout.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/widgets.h"
#include "services/consent.h"
#include "services/rate_us.h"
#include "screens/common/menu_habits.h"

namespace screens::main {

// The layout fields, made by the scene's builder (main_scene.cpp).
struct MainLayout {
  platform::Ref<platform::GameObject> mainCamera;  // "Main Camera": the controllers sit on it
  platform::Ref<platform::GameObject> canvas;
  platform::Ref<platform::Image> imageTitle;  // shows the layout's picture unless the language has its own
  platform::Sprite imageTitleItalian, imageTitleDeutsch;
  // Shown while ads are not personalised; topSpace makes room for it above the content.
  platform::Ref<platform::GameObject> warning;
  platform::Ref<platform::LayoutElement> topSpace;
  // The rating prompt and its buttons, named after their handlers.
  platform::Ref<platform::GameObject> rateUs;
  platform::Ref<platform::Button> rateNow, noThanks, maybeLater;
  common::Labels Txs;
  platform::Ref<platform::Label> personalDataText;
  common::Buttons Bts;
  platform::Ref<platform::VerticalLayoutGroup> verticalLayoutGroup;  // the button column
  float vertSpacing = 0;                                             // its spacing on wide screens
  // The menu's buttons and the scene each opens.
  platform::Ref<platform::Button> toSettings, toPlayCpu, toPlayFriend, toHistory, toWireless;
};

class main : public platform::Component {
 public:
  // Scenes the buttons open.
  static inline const std::string settingsScene = "settings", playCpuScene = "playCpu",
                                  playFriendScene = "playFriend", historyScene = "history",
                                  wirelessScene = "wireless";
  static constexpr float kWideAspect = 0.6f;

  main(MainLayout layout, services::Consent& consent, services::RateUs& rateUs)
      : layout_(std::move(layout)), consent_(consent), rateUs_(rateUs) {}
  void start() override;
  void dump(platform::DumpLines& out) const override;

  void loadScene(const std::string& scena);
  // The wireless button: its menu if the game has it, else the notice.
  void openWireless();

 private:
  void connectButtons();
  MainLayout layout_;
  platform::Ref<services::Consent> consent_;
  platform::Ref<services::RateUs> rateUs_;
  std::string titleLanguage_;
};

}  // namespace screens::main
