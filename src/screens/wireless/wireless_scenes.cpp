#include "screens/wireless/wireless_scenes.h"

#include <cmath>

#include "screens/wireless/connection.h"
#include "screens/wireless/wireless_menu.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "screens/wireless/link_widgets.h"

namespace screens::wireless {
namespace {

using platform::addChild;
using platform::Ref;

platform::GameObject& addCanvas(platform::Scene& scene) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  auto [background, image] = addChild<platform::Image>(canvas, "background");
  background.rect().stretchToParent();
  image.setColor(platform::Color::rgba8(38, 44, 52));
  return canvas;
}

// A panel filling the canvas, for a group of controls shown and hidden together.
platform::GameObject& addPanel(platform::GameObject& parent, const std::string& name) {
  auto& panel = addChild(parent, name);
  panel.rect().stretchToParent();
  return panel;
}

// A button whose caption is a lang key: it joins both lists of the screen.
template <class Layout>
Ref<platform::Button> keyedButton(Layout& layout, platform::GameObject& parent, const std::string& name,
                                  const std::string& key, platform::Vec2 centre) {
  auto& button = addButton(parent, name, key, centre);
  layout.Bts.push_back(button);
  layout.Txs.push_back(*button.gameObject().child(0)->template getComponent<platform::Label>());
  return button;
}

}  // namespace

void buildWireless(platform::Scene& scene) {
  WirelessLayout layout;
  auto& camera = scene.createRoot("Main Camera");
  layout.mainCamera = camera;
  auto& canvas = addCanvas(scene);
  layout.Txs.push_back(addLabel(canvas, "wirelessTitleStr", {0, 600}, {860, 140}, 64));

  auto& technology = addPanel(canvas, "technology");
  layout.technology = technology;
  layout.Txs.push_back(addLabel(technology, "wirelessChooseStr", {0, 260}, {800, 100}));
  layout.bluetoothButton = keyedButton(layout, technology, "bluetoothButton", "wirelessBluetoothStr", {0, 100});
  layout.wifiButton = keyedButton(layout, technology, "wifiButton", "wirelessWifiStr", {0, -60});

  auto& hostOrJoin = addPanel(canvas, "hostOrJoin");
  layout.hostOrJoin = hostOrJoin;
  auto& technologyButton = addButton(hostOrJoin, "technologyButton", "technologyName", {0, 260}, {560, 100});
  layout.technologyButton = technologyButton;
  layout.Bts.push_back(technologyButton);
  layout.technologyName = *technologyButton.gameObject().child(0)->getComponent<platform::Label>();
  layout.hostButton = keyedButton(layout, hostOrJoin, "hostButton", "wirelessHostStr", {0, 80});
  layout.joinButton = keyedButton(layout, hostOrJoin, "joinButton", "wirelessJoinStr", {0, -80});

  layout.backButton = keyedButton(layout, canvas, "backButton", "wirelessBackStr", {0, -600});
  auto& controller = camera.addComponent<wireless>(layout);
  scene.setController(controller);
}

namespace {

// A ring of dots fading round the circle; turning the ring by one slice a step makes it spin.
void addSpinnerDots(platform::GameObject& spinner, int slices) {
  constexpr float kRadius = 42;
  for (int i = 0; i < slices; ++i) {
    const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(slices);
    auto [dot, image] = addChild<platform::Image>(spinner, "dot" + std::to_string(i));
    dot.rect().setSizeDelta({16, 16});
    dot.rect().setAnchoredPosition({kRadius * std::cos(angle), kRadius * std::sin(angle)});
    image.setColor(platform::Color::rgba8(222, 206, 170, static_cast<uint8_t>(255 - 200 * i / slices)));
    image.setRaycastTarget(false);
  }
}

// One device entry: child 0 its name, child 1 its connect button (caption child 0).
std::shared_ptr<platform::GameObject> deviceEntry() {
  auto entry = platform::GameObject::create("deviceEntry");
  entry->rect().setSizeDelta({820, 110});
  addLabel(*entry, "deviceName", {-200, 0}, {400, 100}, 36);
  addButton(*entry, "connectButton", "connectCaption", {210, 0}, {380, 96});
  return entry;
}

}  // namespace

void buildConnection(platform::Scene& scene) {
  ConnectionLayout layout;
  auto& camera = scene.createRoot("Main Camera");
  layout.mainCamera = camera;
  auto& canvas = addCanvas(scene);
  layout.Txs.push_back(addLabel(canvas, "connectionTitleStr", {0, 660}, {860, 120}, 60));

  auto [column, group] = addChild<platform::VerticalLayoutGroup>(canvas, "verticalLayoutGroup");
  column.rect().setAnchoredPosition({0, 330});
  column.rect().setSizeDelta({860, 420});
  group.childAlignment = platform::TextAnchor::upperCenter;
  group.childForceExpandHeight = false;
  layout.verticalLayoutGroup = group;
  layout.top = 20;
  layout.bottom = 20;
  layout.spacing = 24;
  layout.action = addLabel(column, "action", {0, 0}, {860, 90}, 46);
  layout.result = addLabel(column, "result", {0, 0}, {860, 80}, 40);
  auto& spinner = addChild(column, "loadingImage");
  spinner.rect().setSizeDelta({110, 110});
  addSpinnerDots(spinner, layout.slices);
  layout.loadingImage = spinner;

  auto& list = addPanel(canvas, "listaDispositivi");
  list.rect().setOffsetMax({0, -700});  // below the status column
  list.rect().setOffsetMin({0, 260});
  layout.listaDispositivi = list;
  auto [devices, devicesGroup] = addChild<platform::VerticalLayoutGroup>(list, "devices");
  devices.rect().stretchToParent();
  devicesGroup.spacing = 16;
  devicesGroup.childAlignment = platform::TextAnchor::upperCenter;
  devicesGroup.childForceExpandHeight = false;
  devicesGroup.childForceExpandWidth = false;
  layout.devices = devices;
  layout.device = deviceEntry;

  auto& hostSettings = addPanel(canvas, "settingsHost");
  layout.settingsHost = hostSettings;
  layout.Txs.push_back(addLabel(hostSettings, "hostSettingsStr", {0, 20}, {800, 90}));
  auto captionOf = [&](platform::Toggle& t) {
    layout.Txs.push_back(*t.gameObject().child(1)->getComponent<platform::Label>());
    return Ref<platform::Toggle>(t);
  };
  layout.playWhiteToggle = captionOf(addToggle(hostSettings, "playWhiteToggle", "hostPlaysWhiteStr", {-250, -110}));
  layout.chess960Toggle = captionOf(addToggle(hostSettings, "chess960Toggle", "hostChess960Str", {-250, -220}));
  layout.timedGameToggle = captionOf(addToggle(hostSettings, "timedGameToggle", "hostTimedStr", {-250, -330}));

  layout.backButton = keyedButton(layout, canvas, "backButton", "connectionBackStr", {0, -640});

  auto& friendly = addNotice(canvas, "friendlyRequest");
  layout.friendlyRequest = friendly;
  layout.Txs.push_back(addLabel(*friendly.child(0), "permissionExplainStr", {0, 120}, {720, 300}));
  layout.friendlyYesButton = keyedButton(layout, *friendly.child(0), "friendlyYesButton", "permissionAllowStr", {0, -120});
  layout.friendlyNoButton = keyedButton(layout, *friendly.child(0), "friendlyNoButton", "permissionNotNowStr", {0, -250});

  auto& noService = addNotice(canvas, "noService");
  layout.noService = noService;
  layout.Txs.push_back(addLabel(*noService.child(0), "permissionNeededStr", {0, 100}, {720, 300}));
  layout.noServiceReadButton = keyedButton(layout, *noService.child(0), "noServiceReadButton", "permissionOkStr", {0, -200});

  auto& dontAsk = addNotice(canvas, "dontAskAgain");
  layout.dontAskAgain = dontAsk;
  layout.Txs.push_back(addLabel(*dontAsk.child(0), "permissionRefusedStr", {0, 100}, {720, 300}));
  layout.openSettingsButton = keyedButton(layout, *dontAsk.child(0), "openSettingsButton", "permissionSettingsStr", {0, -200});

  // The host's card for a guest that has linked: the match starts only when its player agrees.
  auto& card = addNotice(canvas, "guestCard");
  layout.guestCard = card;
  layout.guestDevice = addLabel(*card.child(0), "guestDevice", {0, 120}, {720, 200});
  layout.acceptGuestButton = keyedButton(layout, *card.child(0), "acceptGuest", "acceptGuestStr", {0, -80});
  layout.refuseGuestButton = keyedButton(layout, *card.child(0), "refuseGuest", "refuseGuestStr", {0, -220});

  auto& controller = camera.addComponent<connection>(layout);
  scene.setController(controller);
}

}  // namespace screens::wireless
