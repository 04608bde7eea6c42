/*
 * Brings two computers from no radio to an open game. update() waits for the location permission
 * and starts initialization() once, which readies the radio and calls advertise(); found devices
 * reach addDevice(), a press on one reaches connect(), and the plug-in's connect event comes
 * through onMessage() to linkUp(). There the guest checks the link against `asked_` and opens the
 * game, while the host shows a card and waits for its player. A refused, unexpected or lost link
 * goes to dropLink(), which leads back to advertise(). Host or guest, and Wi-Fi or Bluetooth, are
 * read from `features` at each step.
 */
#include "screens/wireless/connection.h"

#include <algorithm>

#include "link/location_permission.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "screens/common/menu_habits.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "settings/preference_keys.h"

namespace screens::wireless {
namespace {

using settings::features;
using settings::Lang;

// Handed to the permission request and to both plug-in initialisers as the object to call back;
// the controller sits on this object.
constexpr const char* kCallbackObject = "Main Camera";

void show(const platform::Ref<platform::GameObject>& panel, bool shown) {
  if (panel) panel->setActive(shown);
}

}  // namespace

void connection::start() {
  const auto screen = platform::screen::size();
  // Wider screens get the layout's own spacing and padding: 1920 by 1080 passes the test, 1080 by
  // 1920 (0.5625) does not. The height is tested first because it is the divisor.
  if (layout_.verticalLayoutGroup && screen.y > 0 && screen.x / screen.y > 0.6f) {
    auto& group = *layout_.verticalLayoutGroup;
    group.spacing = static_cast<float>(layout_.spacing);
    group.padding = {0, 0, static_cast<float>(layout_.top), static_cast<float>(layout_.bottom)};
  }
  show(layout_.listaDispositivi, !features::host);
  show(layout_.settingsHost, features::host);
  if (layout_.result) layout_.result->setText("");
  screens::common::startHabits(*this, layout_.Txs, layout_.Bts);
  setStatus("initializingStr");
  auto on = [this](const platform::Ref<platform::Button>& button, std::function<void()> handler) {
    if (button) button->addListener(*this, std::move(handler));
  };
  on(layout_.friendlyYesButton, [this] { friendlyConsent(true); });
  on(layout_.friendlyNoButton, [this] { friendlyConsent(false); });
  on(layout_.noServiceReadButton, [this] { noServiceRead(); });
  on(layout_.openSettingsButton, [this] { openSettings(); });
  on(layout_.backButton, [this] { backButton(); });
  on(layout_.acceptGuestButton, [this] { acceptGuest(); });
  on(layout_.refuseGuestButton, [this] { refuseGuest(); });
  // The card's visibility is itself the state "a guest is waiting", read by guestCardShown(), so
  // it must start hidden.
  show(layout_.guestCard, false);
  bindHostSettings();
  // With the permission already granted nothing is asked, and update() goes straight on to the
  // initialisation.
  if (!devicelink::locationPermission().isGranted()) requestPermission();
}

// Each choice writes its features field and its preference at once.
void connection::bindHostSettings() {
  auto bind = [this](const platform::Ref<platform::Toggle>& toggle, bool value, std::function<void(bool)> set) {
    if (!toggle) return;
    // Set without notifying, so that loading the current value does not write the preference
    // again.
    toggle->setIsOnWithoutNotify(value);
    toggle->addListener(*this, std::move(set));
  };
  // The two colours are opposites and must change together; only `userColor` is stored.
  bind(layout_.playWhiteToggle, features::userColor, [](bool on) {
    features::userColor = on;
    features::cpuColor = !on;
    platform::prefs::setBool(std::string(settings::prefkey::userColor.name), on);
  });
  bind(layout_.chess960Toggle, features::chess960, [](bool on) {
    features::chess960 = on;
    platform::prefs::setBool(std::string(settings::prefkey::chess960.name), on);
  });
  bind(layout_.timedGameToggle, features::timedGame, [](bool on) {
    features::timedGame = on;
    platform::prefs::setBool(std::string(settings::prefkey::timedGame.name), on);
  });
}

void connection::requestPermission() {
  devicelink::locationPermission().request(kCallbackObject);
  // The count lets onRequestPermissionsResult() tell a first refusal from a later one.
  ++requestPermCount;
}

void connection::update() {
  if (platform::input::getKeyDown("escape")) escape();
  // Polled each frame rather than taken from the permission's answer, so a grant made in the
  // system settings is noticed too. `initStarted` keeps it to one initialisation.
  if (!initStarted && devicelink::locationPermission().isGranted()) {
    startTask(initialization());
    initStarted = true;
  }
}

void connection::onDestroy() {
  // Stops the search only. The link is left alone, because openGame() also leaves this screen and
  // the game needs it.
  if (!features::wifiGame && bluetooth) stopDiscoveringBluetooth();
}

// The desktop plug-ins name the peer in the connect event's text and report a device they no
// longer hear.
void connection::onMessage(const std::string& operation, const std::string& text) {
  // These two messages are dealt with here and do not reach the base class.
  if (operation == "onRequestPermissionsResult") return onRequestPermissionsResult(text);
  if (operation == "onServiceLost") return removeDevice(text);
  // Must be stored before the message is passed on: the connect handlers end in linkUp(), which
  // reads `peer_`.
  if (operation == "onConnect" || operation == "onConnectBluetooth") peer_ = text;
  devicelink::BluetoothAndWifi::onMessage(operation, text);
  const bool lost = operation == "communicationDisconnected" || operation == "onServiceDisconnected" ||
                    operation == "onDisconnectBluetooth";
  // A lost link matters here only while the host has yet to answer. The card is hidden first, so a
  // late press on its buttons finds no guest and does nothing.
  if (lost && guestCardShown()) {
    show(layout_.guestCard, false);
    dropLink("the guest's link ended before it was answered");
  }
}

// The first character is "1" when granted, the second "1" when the player may be asked again. "01"
// shows the friendly request after the first attempt and the no-service notice after the second;
// "00", "0" and an empty text show the don't-ask-again notice. A grant needs no action, as
// update() sees it.
void connection::onRequestPermissionsResult(const std::string& grantResults) {
  if (!grantResults.empty() && grantResults[0] == '1') return;
  if (grantResults.size() < 2 || grantResults[1] != '1') show(layout_.dontAskAgain, true);
  else if (requestPermCount == 1) show(layout_.friendlyRequest, true);
  else show(layout_.noService, true);
}

void connection::friendlyConsent(bool agree) {
  show(layout_.friendlyRequest, false);
  if (agree) requestPermission();
  else show(layout_.noService, true);
}

void connection::noServiceRead() {
  // Both kinds of link are ended, whichever game was chosen.
  terminate();
  terminateBluetooth();
  platform::scenes::load("wireless");
}

void connection::openSettings() {
  show(layout_.dontAskAgain, false);
  devicelink::locationPermission().openSettings();
}

void connection::backButton() { platform::scenes::load("wireless"); }

void connection::escape() {
  auto shownNow = [](const platform::Ref<platform::GameObject>& panel) { return panel && panel->activeSelf(); };
  // The guest card comes first, so that Escape answers a waiting guest before it touches a
  // permission panel or leaves the screen.
  if (guestCardShown()) refuseGuest();
  else if (shownNow(layout_.friendlyRequest)) friendlyConsent(false);
  else if (shownNow(layout_.noService)) noServiceRead();
  else if (shownNow(layout_.dontAskAgain)) show(layout_.dontAskAgain, false);
  else backButton();
}

void connection::setStatus(const std::string& key) {
  if (layout_.action) layout_.action->setText(Lang::getString(key));
  // The key is kept beside the translated text, so dump() can report the status independently of
  // the language.
  statusKey_ = key;
}

platform::Task connection::initialization() {
  co_await platform::nextFrame();
  // Bluetooth is started for a Wi-Fi game as well, since its radio is queried and switched off
  // below.
  initializeBluetooth(kCallbackObject);
  if (features::wifiGame) {
    initialize(kCallbackObject);
    if (!isReady()) co_await platform::nextFrame();
  }
  if (!features::wifiGame && !isAvailableBluetooth()) co_return;  // stays on "initializingStr"
  if (features::wifiGame) {
    if (isEnabledBluetooth()) disableBluetooth();
    // The waits have no time limit: the status line stays on "initializingStr" until the radio
    // reports the wanted state. Bluetooth must be off before Wi-Fi is looked at.
    co_await platform::waitWhile([this] { return isEnabledBluetooth(); });
    if (isWifiEnabled() == 0) setWifiEnabled(true);
    co_await platform::waitWhile([this] { return isWifiEnabled() == 0; });
  } else {
    if (!isEnabledBluetooth()) enableBluetooth();
    co_await platform::waitUntil([this] { return isEnabledBluetooth(); });
  }
  advertise();
  // Started here and not in advertise(), which dropLink() calls again; each further call would add
  // another endless task turning the same image.
  startTask(spinner());
}

// On Wi-Fi both sides broadcast and search, and the "name" entry tells a host from a guest. On
// Bluetooth the host listens under `UUID`, and connect() must use the same one.
void connection::advertise() {
  if (features::host) {
    if (features::wifiGame) {
      broadcastService(kServiceName, {{"name", "wifi_chess"}});
      discoverServices();
    } else {
      makeDiscoverableBluetooth(180);
      startServerBluetooth("bluetooth", UUID);
    }
    setStatus("waitingStr");
  } else {
    if (features::wifiGame) {
      broadcastService(kServiceName, {{"name", "wifi_chess_client"}});
      discoverServices();
    } else {
      discoverDevicesBluetooth();
    }
    setStatus("searchingStr");
  }
}

platform::Task connection::spinner() {
  // The fallback also avoids a division by zero. The step is a whole number of degrees: 12 slices
  // give 30, 7 give 51.
  const int slices = layout_.slices > 0 ? layout_.slices : 12;
  for (;;) {
    if (auto* image = layout_.loadingImage.get())
      image->rect().setRotationZ(image->rect().rotationZ() - static_cast<float>(360 / slices));
    co_await platform::waitSeconds(layout_.timeSlice);
  }
}

void connection::onDeviceFoundBluetooth(const std::string& nameAndAddress) {
  // The text is a name, three separator characters and a 17-character address. At 26 characters
  // the name is the first 6 and the address starts at 9; below 20 the subtraction would wrap
  // round, so the text is ignored.
  if (nameAndAddress.size() < 20) return;
  addDevice(nameAndAddress.substr(0, nameAndAddress.size() - 20), nameAndAddress.substr(nameAndAddress.size() - 17));
}

// Wi-Fi reports an address only, so all such entries carry the same name.
void connection::onServiceFound(const std::string& addr) { addDevice("wifi_chess", addr); }

void connection::addDevice(const std::string& name, const std::string& address) {
  // A host lists nobody, and an address already listed is ignored, as a device can be reported
  // more than once.
  if (features::host || devicesNames.count(address) || !layout_.devices || !layout_.device) return;
  devicesNames[address] = name;
  auto& entry = platform::instantiate(layout_.device, layout_.devices.get());
  entry.rect().setLocalScale(1);
  entries_.push_back({address, entry.ref()});
  if (auto* label = entry.child(0) ? entry.child(0)->getComponent<platform::Label>() : nullptr)
    label->setText(Lang::getString("deviceNameStr") + ": " + name);
  if (auto* buttonObject = entry.child(1)) {
    buttonObject->setName("device" + std::to_string(entries_.size() - 1));
    if (auto* caption = buttonObject->child(0) ? buttonObject->child(0)->getComponent<platform::Label>() : nullptr)
      caption->setText(Lang::getString("connectStr"));
    // The listener holds the address and looks up its place when pressed, because removeDevice()
    // shifts the places of later entries.
    if (auto* button = buttonObject->getComponent<platform::Button>())
      button->addListener(*this, [this, address] {
        screens::common::playClick();
        for (size_t i = 0; i < entries_.size(); ++i)
          if (entries_[i].address == address) connect(i);
      });
  }
  platform::log::info("Found device: " + name + " - " + address);
}

// The entries after it move up, and their buttons keep the names of their places.
void connection::removeDevice(const std::string& address) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.address == address; });
  if (it == entries_.end()) return;
  platform::destroy(it->object);
  entries_.erase(it);
  devicesNames.erase(address);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (auto* entry = entries_[i].object.get(); entry && entry->child(1)) entry->child(1)->setName("device" + std::to_string(i));
}

void connection::connect(size_t index) {
  if (index >= entries_.size()) return;
  const std::string& address = entries_[index].address;
  auto it = devicesNames.find(address);
  const std::string name = it == devicesNames.end() ? std::string() : it->second;
  if (layout_.result) layout_.result->setText(Lang::getString("tryingConnectStr") + name);
  // Set before the request goes out, since linkUp() turns away a link when nothing was asked for.
  asked_ = address;
  if (features::wifiGame) connectToService(address);
  else connectToServerBluetooth(address, UUID);
}

void connection::onConnect() {
  stopDiscovering();
  linkUp();
}

void connection::onConnectBluetooth() {
  stopDiscoveringBluetooth();
  // This override hides the base handler, so it is called explicitly, before linkUp() can open the
  // game or drop the link.
  devicelink::BluetoothAndWifi::onConnectBluetooth();
  linkUp();
}

// The host's player decides on the guest; a guest takes only the link it asked for.
void connection::linkUp() {
  if (features::host) {
    if (layout_.guestDevice) layout_.guestDevice->setText(Lang::getString("guestAsksStr") + peer_);
    show(layout_.guestCard, true);
    return;
  }
  // With "A" asked for, an event naming "B" is dropped and one naming "A" opens the game. An event
  // that names nobody passes as long as something was asked for.
  if (asked_.empty() || (!peer_.empty() && peer_ != asked_)) return dropLink("a link this game did not ask for");
  openGame();
}

void connection::openGame() {
  // Set only here, so on the host it stays false until the guest has been accepted.
  linkUp_ = true;
  platform::scenes::load(features::perspective ? "real" : "scena");
}

bool connection::guestCardShown() const { return layout_.guestCard && layout_.guestCard->activeSelf(); }

void connection::acceptGuest() {
  // Does nothing without a waiting guest, for instance when the link was lost just before the
  // press.
  if (!guestCardShown()) return;
  show(layout_.guestCard, false);
  openGame();
}

void connection::refuseGuest() {
  if (!guestCardShown()) return;
  show(layout_.guestCard, false);
  dropLink("the guest was refused");
}

// Closes the link and advertises or searches again; the guest's list fills again as the hosts
// announce themselves.
void connection::dropLink(const std::string& why) {
  // Logged first, while `peer_` still holds the name.
  platform::log::warning("Link from " + (peer_.empty() ? std::string("the peer") : peer_) + " closed: " + why);
  if (features::wifiGame) terminate();
  else terminateBluetooth();
  while (!entries_.empty()) removeDevice(entries_.back().address);
  // Forgotten before the search restarts, so a link that arrives before the player picks again is
  // turned away.
  asked_.clear();
  peer_.clear();
  advertise();
}

void connection::dump(platform::DumpLines& out) const {
  out.emplace_back("status", layout_.action ? layout_.action->text() : std::string());
  out.emplace_back("statusKey", statusKey_);
  out.emplace_back("devices", std::to_string(entries_.size()));
  out.emplace_back("linkUp", linkUp_ ? "1" : "0");
  out.emplace_back("guestCard", guestCardShown() ? "1" : "0");
  // A guest keeps its host's address in `peer_` too, so it is reported only while the card shows.
  out.emplace_back("guestDevice", guestCardShown() ? peer_ : std::string());
  out.emplace_back("host", features::host ? "1" : "0");
  auto shown = [](const platform::Ref<platform::GameObject>& p) { return p && p->activeSelf() ? "1" : "0"; };
  out.emplace_back("friendlyRequest", shown(layout_.friendlyRequest));
  out.emplace_back("noService", shown(layout_.noService));
  out.emplace_back("dontAskAgain", shown(layout_.dontAskAgain));
}

}  // namespace screens::wireless
