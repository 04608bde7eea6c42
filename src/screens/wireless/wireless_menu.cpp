/*
 * Wires the menu's buttons to methods that write flags in features, swap the two panels or load
 * another scene. choiceWifi alone sets the technology flags here, and it also brings back the
 * host-or-join panel and rewrites the caption, so start, both technology buttons and Escape go
 * through it. Host and join differ only in the flag they leave behind.
 */
#include "screens/wireless/wireless_menu.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "screens/common/menu_habits.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace screens::wireless {
namespace {

using settings::features;

}  // namespace

void wireless::start() {
  screens::common::startHabits(*this, layout_.Txs, layout_.Bts);
  // An empty reference is skipped, so a layout may lack a button.
  auto on = [this](const platform::Ref<platform::Button>& button, std::function<void()> handler) {
    if (button) button->addListener(*this, std::move(handler));
  };
  on(layout_.bluetoothButton, [this] { choiceWifi(false); });
  on(layout_.wifiButton, [this] { choiceWifi(true); });
  on(layout_.technologyButton, [this] { showTechnology(); });
  on(layout_.hostButton, [this] { host(); });
  on(layout_.joinButton, [this] { join(); });
  on(layout_.backButton, [this] { back(); });
  // Each start resets the choice to Bluetooth, whatever features held before.
  choiceWifi(false);
}

void wireless::update() {
  if (!platform::input::getKeyDown("escape")) return;
  // Passing the stored value back keeps the technology as it was and brings back the other panel.
  if (layout_.technology && layout_.technology->activeSelf())
    choiceWifi(features::wifiGame);
  else
    back();
}

void wireless::choiceWifi(bool wifi) {
  features::wifiGame = wifi;
  features::blueGame = !wifi;
  features::wirelessGame = true;
  features::load = false;
  if (layout_.technology) layout_.technology->setActive(false);
  if (layout_.hostOrJoin) layout_.hostOrJoin->setActive(true);
  if (layout_.technologyName)
    layout_.technologyName->setText(settings::Lang::getString(wifi ? "wirelessWifiStr" : "wirelessBluetoothStr"));
}

void wireless::showTechnology() {
  if (layout_.hostOrJoin) layout_.hostOrJoin->setActive(false);
  if (layout_.technology) layout_.technology->setActive(true);
}

void wireless::host() {
  // Written before the load, so the new scene finds the role already set.
  features::host = true;
  platform::scenes::load("connection");
}

void wireless::join() {
  features::host = false;
  platform::scenes::load("connection");
}

void wireless::back() { platform::scenes::load("main"); }

void wireless::main() { platform::scenes::load("main"); }

void wireless::dump(platform::DumpLines& out) const {
  out.emplace_back("technology", features::wifiGame ? "wifi" : "bluetooth");
  const bool technologyShown = layout_.technology && layout_.technology->activeSelf();
  out.emplace_back("panel", technologyShown ? "technology" : "hostOrJoin");
}

}  // namespace screens::wireless
