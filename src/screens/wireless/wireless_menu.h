// The wireless menu (scene "wireless", controller `wireless`): the radio technology and whether
// this computer hosts or joins, recorded in features, then on to the connection screen.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace screens::wireless {

struct WirelessLayout {
  platform::Ref<platform::GameObject> mainCamera;
  platform::Ref<platform::GameObject> technology;  // the Bluetooth / local network choice
  platform::Ref<platform::GameObject> hostOrJoin;
  platform::Ref<platform::Button> bluetoothButton, wifiButton, technologyButton, hostButton, joinButton, backButton;
  platform::Ref<platform::Label> technologyName;  // on technologyButton: the choice in force
  std::vector<platform::Ref<platform::Label>> Txs;
  std::vector<platform::Ref<platform::Button>> Bts;
};

class wireless : public platform::Component {
 public:
  explicit wireless(WirelessLayout layout) : layout_(std::move(layout)) {}
  void start() override;
  // Escape: from the technology choice back to host or join, else back to the menu.
  void update() override;

  void choiceWifi(bool wifi);
  void host();
  void join();
  void back();
  void main();
  // The technology panel again, to change the choice.
  void showTechnology();

  // technology: bluetooth or wifi; panel: technology or hostOrJoin.
  void dump(platform::DumpLines& out) const override;

 private:
  WirelessLayout layout_;
};

}  // namespace screens::wireless
