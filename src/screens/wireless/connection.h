// The connection screen (scene "connection", controller `connection`, on "Main Camera"): the
// location permission, the radios, the plug-ins started, the host advertised or hosts searched
// for, the devices found listed on the guest, the one picked connected to, and the game scene
// opened on both computers once the link is up. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "link/bluetooth_and_wifi.h"
#include "platform/layout.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace screens::wireless {

struct ConnectionLayout {
  platform::Ref<platform::GameObject> mainCamera;
  platform::Ref<platform::Label> action;  // the status line
  platform::Ref<platform::Label> result;  // the connection attempt
  platform::Ref<platform::GameObject> loadingImage;
  int slices = 12;
  float timeSlice = 0.08f;
  platform::Template device;  // child 0 a label, child 1 a button whose child 0 is its label
  platform::Ref<platform::GameObject> devices;
  platform::Ref<platform::GameObject> friendlyRequest, noService, dontAskAgain, listaDispositivi, settingsHost;
  // The host's card for a guest that has linked: its device, and the buttons to play or refuse.
  platform::Ref<platform::GameObject> guestCard;
  platform::Ref<platform::Label> guestDevice;
  platform::Ref<platform::Button> acceptGuestButton, refuseGuestButton;
  platform::Ref<platform::Button> friendlyYesButton, friendlyNoButton, noServiceReadButton, openSettingsButton, backButton;
  // The host's match settings.
  platform::Ref<platform::Toggle> playWhiteToggle, chess960Toggle, timedGameToggle;
  platform::Ref<platform::VerticalLayoutGroup> verticalLayoutGroup;
  int top = 0, bottom = 0, spacing = 0;
  std::vector<platform::Ref<platform::Label>> Txs;
  std::vector<platform::Ref<platform::Button>> Bts;
};

class connection : public devicelink::BluetoothAndWifi {
 public:
  static inline const std::string UUID = "218c5ea8-4ad6-461f-9510-5b77463add8f";
  static inline const std::string kServiceName = "Plivex.Quorvath";

  explicit connection(ConnectionLayout layout) : layout_(std::move(layout)) {}
  void start() override;
  void update() override;
  void onDestroy() override;
  void onMessage(const std::string& operation, const std::string& text) override;
  using devicelink::BluetoothAndWifi::onMessage;

  void onRequestPermissionsResult(const std::string& grantResults);
  void friendlyConsent(bool agree);
  void noServiceRead();
  void openSettings();
  void backButton();
  // Escape: the card on show answers no (a guest refused, the permission not now, the notices
  // read), else the screen goes back.
  void escape();
  void addDevice(const std::string& name, const std::string& address);
  // The plug-in no longer hears that device: its entry goes.
  void removeDevice(const std::string& address);
  // The connect button of the entry at `index` in list order.
  void connect(size_t index);
  // The host's answer to the guest named on its card: the match, or the guest sent away and the
  // host advertised again.
  void acceptGuest();
  void refuseGuest();

  void onDeviceFoundBluetooth(const std::string& nameAndAddress) override;
  void onConnectBluetooth() override;
  void onServiceFound(const std::string& addr) override;
  void onConnect() override;

  // status: the status line (statusKey: its lang key); devices: how many are listed; linkUp: 1
  // once connected; guestCard: 1 while the host's card shows, guestDevice the guest it names; the
  // three permission panels: 1 while shown.
  void dump(platform::DumpLines& out) const override;

  bool initStarted = false;
  int requestPermCount = 0;
  std::map<std::string, std::string> devicesNames;  // address -> name

 private:
  platform::Task initialization();
  platform::Task spinner();
  void requestPermission();
  void bindHostSettings();
  void advertise();
  void linkUp();
  void openGame();
  bool guestCardShown() const;
  void dropLink(const std::string& why);
  void setStatus(const std::string& key);

  struct Entry {
    std::string address;
    platform::Ref<platform::GameObject> object;
  };
  ConnectionLayout layout_;
  std::vector<Entry> entries_;  // device0, device1, ... in list order
  std::string statusKey_;
  std::string asked_;  // guest: the address it chose to connect to
  std::string peer_;   // the address the last connect event named
  bool linkUp_ = false;
};

}  // namespace screens::wireless
