/*
 * Builds the object trees of two scenes and passes the widgets their controllers need in a layout
 * struct. Both scene builders keep one order: camera, menu builder bound to the layout's Txs and
 * Bts, page, widgets, and last the controller, added to the camera once the layout is filled. Some
 * panels start inactive for the controller to show. The connection screen also gets a function
 * that makes device rows on demand.
 */
#include "screens/wireless/wireless_scenes.h"

#include <cmath>

#include "platform/layout.h"
#include "screens/common/menu_style.h"
#include "screens/wireless/connection.h"
#include "screens/wireless/wireless_menu.h"

namespace screens::wireless {
namespace {

using platform::addChild;
using platform::GameObject;
using platform::Ref;
namespace style = screens::common;

constexpr float kStatusHeight = 90;
constexpr float kSpinnerSize = 110;
constexpr float kConnectWidth = 330;

// A notice or question card of the connection screen: its text, then its buttons.
GameObject& noticeCard(style::MenuBuilder& make, GameObject& canvas, const std::string& name, const std::string& textKey,
                       GameObject*& cardOut) {
  // The overlay is returned for the caller to store in the layout, while `cardOut` receives the
  // inner card that the text and the caller's buttons go into.
  auto& overlay = make.card(canvas, name, cardOut);
  make.text(*cardOut, textKey, style::kTextSize, 240);
  return overlay;
}

}  // namespace

void buildWireless(platform::Scene& scene) {
  WirelessLayout layout;
  auto& camera = scene.createRoot("Main Camera");
  layout.mainCamera = camera;
  style::MenuBuilder make(layout.Txs, layout.Bts);
  GameObject* canvas = nullptr;
  auto& page = make.page(scene, canvas, 0.5f);
  make.title(page, "wirelessTitleStr", 120);

  auto& technology = make.column(page, "technology");
  layout.technology = technology;
  make.text(technology, "wirelessChooseStr", style::kTextSize, 90, true, style::kDimText);
  layout.bluetoothButton = make.button(technology, "bluetoothButton", "wirelessBluetoothStr");
  layout.wifiButton = make.button(technology, "wifiButton", "wirelessWifiStr");
  technology.setActive(false);  // the menu opens on host or join

  auto& hostOrJoin = make.column(page, "hostOrJoin");
  layout.hostOrJoin = hostOrJoin;
  // Its caption names the technology in force; the controller writes it.
  auto& technologyButton = make.button(hostOrJoin, "technologyButton", "technologyName", style::kRowHeight);
  // Drops the caption just registered by make.button, so start() does not pass it to startHabits
  // with the other texts. This must stay directly after that call, since pop_back removes whatever
  // label came last.
  layout.Txs.pop_back();
  layout.technologyButton = technologyButton;
  // Relies on the caption being the button's first child.
  layout.technologyName = *technologyButton.gameObject().child(0)->getComponent<platform::Label>();
  layout.technologyName->setBold(false);
  layout.hostButton = make.button(hostOrJoin, "hostButton", "wirelessHostStr");
  layout.joinButton = make.button(hostOrJoin, "joinButton", "wirelessJoinStr");

  make.space(page, "backSpace", 40);
  layout.backButton = make.button(page, "backButton", "wirelessBackStr", 110);
  // The controller takes the layout by value, so a field set after this line would not reach it.
  auto& controller = camera.addComponent<wireless>(layout);
  scene.setController(controller);
}

namespace {

// A ring of dots fading round the circle; turning the ring by one slice a step makes it spin.
void addSpinnerDots(GameObject& spinner, int slices) {
  // Dot centres lie 42 from the middle and each dot is 16 wide, so the ring spans 2 * (42 + 8) =
  // 100 and fits in the 110 of kSpinnerSize.
  constexpr float kRadius = 42;
  for (int i = 0; i < slices; ++i) {
    // With 8 slices, dot 2 sits a quarter turn round, at about (0, 42). A count of zero makes no
    // dots and never reaches the division.
    const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(slices);
    auto [dot, image] = addChild<platform::Image>(spinner, "dot" + std::to_string(i));
    dot.rect().setSizeDelta({16, 16});
    dot.rect().setAnchoredPosition({kRadius * std::cos(angle), kRadius * std::sin(angle)});
    // Integer division gives dot 2 of 8 an alpha of 255 - 400 / 8 = 205, and dot 7 one of 80. As i
    // stays below slices, at most 199 is subtracted, so the value fits a byte and no dot vanishes.
    image.setColor(platform::Color::rgba8(222, 206, 170, static_cast<uint8_t>(255 - 200 * i / slices)));
    image.setRaycastTarget(false);
  }
}

// The spinner in its own square of the column, so that turning it never moves the layout.
Ref<GameObject> addSpinner(GameObject& column, int slices) {
  auto& holder = addChild(column, "loadingImageHolder");
  style::fixedSize(holder, kSpinnerSize, kSpinnerSize);
  auto& spinner = addChild(holder, "loadingImage");
  spinner.rect().stretchToParent();
  addSpinnerDots(spinner, slices);
  return spinner.ref();
}

// One device entry: child 0 its name, child 1 its connect button (caption child 0). The
// controller writes both texts and gives the button its sound.
std::shared_ptr<GameObject> deviceEntry() {
  // These lists end with the function, so a row's name and caption never join the screen's Txs and
  // Bts.
  screens::common::Labels texts;
  screens::common::Buttons buttons;
  style::MenuBuilder make(texts, buttons);
  auto entry = GameObject::create("deviceEntry");
  auto& group = entry->addComponent<platform::HorizontalLayoutGroup>();
  group.spacing = 18;
  group.childAlignment = platform::TextAnchor::middleCenter;
  group.childControlWidth = group.childControlHeight = true;
  // Width is not forced, so the connect button can keep its kConnectWidth; height is forced, so
  // both children fill the row.
  group.childForceExpandWidth = false;
  group.childForceExpandHeight = true;
  auto& size = entry->addComponent<platform::LayoutElement>();
  size.minHeight = size.preferredHeight = style::kButtonHeight;
  size.flexibleWidth = 1;
  make.text(*entry, "deviceName", 36, style::kButtonHeight, false).setAlignment(platform::TextAnchor::middleLeft);
  auto& connect = make.button(*entry, "connectButton", "connectCaption", style::kButtonHeight);
  style::fixedSize(connect.gameObject(), kConnectWidth, style::kButtonHeight);
  // The row has no parent yet; the caller holds it through the returned pointer and has to place
  // it.
  return entry;
}

void addHostSettings(style::MenuBuilder& make, GameObject& page, ConnectionLayout& layout) {
  auto& hostSettings = make.column(page, "settingsHost", 12);
  layout.settingsHost = hostSettings;
  make.text(hostSettings, "hostSettingsStr", style::kTextSize, 80, true, style::kDimText);
  layout.playWhiteToggle = make.toggle(hostSettings, "playWhiteToggle", "hostPlaysWhiteStr");
  layout.chess960Toggle = make.toggle(hostSettings, "chess960Toggle", "hostChess960Str");
  layout.timedGameToggle = make.toggle(hostSettings, "timedGameToggle", "hostTimedStr");
}

void addCards(style::MenuBuilder& make, GameObject& canvas, ConnectionLayout& layout) {
  // Each card built below points this at itself, so a card's buttons must be added before the next
  // card is made.
  GameObject* card = nullptr;
  layout.friendlyRequest = noticeCard(make, canvas, "friendlyRequest", "permissionExplainStr", card);
  layout.friendlyYesButton = make.button(*card, "friendlyYesButton", "permissionAllowStr");
  layout.friendlyNoButton = make.button(*card, "friendlyNoButton", "permissionNotNowStr");

  layout.noService = noticeCard(make, canvas, "noService", "permissionNeededStr", card);
  layout.noServiceReadButton = make.button(*card, "noServiceReadButton", "permissionOkStr");

  layout.dontAskAgain = noticeCard(make, canvas, "dontAskAgain", "permissionRefusedStr", card);
  layout.openSettingsButton = make.button(*card, "openSettingsButton", "permissionSettingsStr");

  // The host's card for a guest that has linked: the match starts only when its player agrees.
  layout.guestCard = make.card(canvas, "guestCard", card);
  layout.guestDevice = make.text(*card, "guestDevice", style::kTextSize, 200, false);
  layout.acceptGuestButton = make.button(*card, "acceptGuest", "acceptGuestStr");
  layout.refuseGuestButton = make.button(*card, "refuseGuest", "refuseGuestStr");
}

}  // namespace

void buildConnection(platform::Scene& scene) {
  ConnectionLayout layout;
  auto& camera = scene.createRoot("Main Camera");
  layout.mainCamera = camera;
  style::MenuBuilder make(layout.Txs, layout.Bts);
  GameObject* canvas = nullptr;
  platform::VerticalLayoutGroup* column = nullptr;
  auto& page = make.page(scene, canvas, 0.5f, &column);
  // On wide screens the column closes up.
  layout.verticalLayoutGroup = *column;
  layout.spacing = 12;
  layout.top = 16;
  layout.bottom = 16;
  make.title(page, "connectionTitleStr", 110);

  layout.action = make.text(page, "action", 46, kStatusHeight, false);
  layout.result = make.text(page, "result", style::kTextSize, 70, false, style::kDimText);
  // The ring takes its dot count from the same layout the controller receives, so a turn of 360 /
  // slices degrees puts each dot on its neighbour's place.
  layout.loadingImage = addSpinner(page, layout.slices);

  auto& list = make.column(page, "listaDispositivi", 16);
  layout.listaDispositivi = list;
  auto& devices = make.column(list, "devices", 16);
  layout.devices = devices;
  // The function itself is stored, not a row: each call makes a separate entry.
  layout.device = deviceEntry;

  addHostSettings(make, page, layout);
  // The controller shows the one of the two this side's role uses.
  list.setActive(false);
  layout.settingsHost->setActive(false);
  make.space(page, "backSpace", 30);
  layout.backButton = make.button(page, "backButton", "connectionBackStr", 110);
  // Cards go on the canvas rather than the page, outside the column that stacks the page's
  // content.
  addCards(make, *canvas, layout);

  auto& controller = camera.addComponent<connection>(layout);
  scene.setController(controller);
}

}  // namespace screens::wireless
