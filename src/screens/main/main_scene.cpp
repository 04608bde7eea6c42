/*
 * Builds the menu screen in two passes: buildMainLayout() creates the object tree and gathers
 * references to it in one MainLayout, then buildMain() adds the components that act on them to the
 * camera object. The canvas comes out of addContent(), so the warning strip and the rating prompt,
 * which hang directly from it, have to be added afterwards. Both start inactive. The menu's own
 * controller is created last because it receives the consent and rating components as arguments.
 */
#include "screens/main/main_scene.h"

#include "screens/common/menu_style.h"
#include "services/dialog_style.h"
#include "screens/art/panel_pictures.h"
#include "screens/art/title_pictures.h"

namespace screens::main {
namespace {

using platform::addChild;
namespace style = services::dialog_style;
using common::MenuBuilder;

// The rating thresholds: 10 launches, or 7 days, or 3 days with 4 launches.
constexpr int kRateLaunches = 10, kRateDays = 7, kRateLaunchesIf = 4, kRateDaysIf = 3;
constexpr float kTitleWidth = 820;
// Follows the picture's own proportions: a picture twice as wide as it is high would get 820 * 1 /
// 2 = 410. The float width comes first, so the division is never done in whole numbers.
constexpr float kTitleHeight = kTitleWidth * screens::art::kTitleHeight / screens::art::kTitleWidth;
constexpr float kButtonSpacing = 24;
constexpr float kWideButtonSpacing = 14;  // wide windows are short: the column closes up

// The page is a column, so the order of the calls is the order on screen: spacer, title, buttons,
// notice.
void addContent(platform::Scene& scene, MainLayout& layout) {
  MenuBuilder make(layout.Txs, layout.Bts);
  platform::GameObject* canvas = nullptr;
  auto& page = make.page(scene, canvas, 0);
  layout.canvas = *canvas;
  page.getComponent<platform::VerticalLayoutGroup>()->padding.top = 90;

  // The spacer is the first entry of the column, so a height given to it later moves everything
  // below it down. It starts at zero and buildMain() hands it to the consent component.
  auto [spaceObject, space] = addChild<platform::LayoutElement>(page, "topSpace");
  space.minHeight = space.preferredHeight = 0;
  layout.topSpace = space;

  auto [titleObject, title, titleSize] = addChild<platform::Image, platform::LayoutElement>(page, "imageTitle");
  titleSize.minHeight = titleSize.preferredHeight = kTitleHeight;
  title.setPreserveAspect(true);
  title.setRaycastTarget(false);
  title.setSprite(screens::art::imageTitle());
  layout.imageTitle = title;
  // The language is not looked at here, so the two translated plates travel in the layout beside
  // the default one.
  layout.imageTitleItalian = screens::art::imageTitleItalian();
  layout.imageTitleDeutsch = screens::art::imageTitleDeutsch();

  auto [buttonsObject, buttons, buttonsSize] =
      addChild<platform::VerticalLayoutGroup, platform::LayoutElement>(page, "menuButtons");
  buttons.spacing = kButtonSpacing;
  buttons.padding = {60, 60, 10, 10};
  // The column sets the size of its buttons: all share its full width, but spare height is not
  // spread over them.
  buttons.childControlWidth = buttons.childControlHeight = true;
  buttons.childForceExpandWidth = true;
  buttons.childForceExpandHeight = false;
  layout.verticalLayoutGroup = buttons;
  // Only stored here; the column starts with the larger spacing. Five buttons have four gaps, so
  // changing 24 to 14 saves 40 units of height.
  layout.vertSpacing = kWideButtonSpacing;
  layout.toPlayCpu = make.button(buttonsObject, "toPlayCpu", "toPlayCpuTx");
  layout.toPlayFriend = make.button(buttonsObject, "toPlayFriend", "toPlayFriendTx");
  layout.toWireless = make.button(buttonsObject, "toWireless", "toWirelessTx");
  layout.toHistory = make.button(buttonsObject, "toHistory", "toHistoryTx");
  layout.toSettings = make.button(buttonsObject, "toSettings", "toSettingsTx");
  (void)buttonsSize;

  auto& notice = make.text(page, "personalDataText", 28, 130, false, common::kDimText);
  layout.personalDataText = notice;
}

void addWarning(platform::GameObject& canvas, MainLayout& layout) {
  auto [warning, strip] = addChild<platform::Image>(canvas, "warning");
  // Anchored along the whole top edge with the pivot at its own top, the strip is as wide as the
  // canvas and its height extends downwards.
  warning.rect().setAnchors({0, 1}, {1, 1});
  warning.rect().setPivot({0.5f, 1});
  warning.rect().setSizeDelta({0, services::Consent::kWarningSpace});
  strip.setColor(style::kQuietButtonFace);
  auto& text = style::addText(warning, "warningTx", {0, 0}, {860, services::Consent::kWarningSpace}, 24, style::kTitle);
  text.setBestFit(true, 14);
  warning.setActive(false);
  layout.warning = warning;
  // This label is not made by the MenuBuilder, so it has to join Txs by hand.
  layout.Txs.emplace_back(text);
}

// The prompt covers the whole canvas and holds the shade and the card; switching this one object
// shows or hides both. The shade is added before the card so that the card lies over it.
void addRatingPrompt(platform::GameObject& canvas, MainLayout& layout) {
  auto& prompt = addChild(canvas, "rateUs");
  prompt.rect().stretchToParent();
  style::addShade(prompt, "rateUsShade");
  auto& card = style::addCard(prompt, "rateUsPanel", {0, 0}, {760, 780});
  layout.Txs.emplace_back(style::addText(card, "rateTitleTx", {0, 300}, {680, 80}, 46, style::kTitle, true));
  layout.Txs.emplace_back(style::addText(card, "rateTextTx", {0, 160}, {680, 180}, 32));
  // Positions are set by hand, not by a layout group. Buttons 100, 90 and 90 high with centres at
  // -20, -150 and -265 leave gaps of 35 and 25, so a changed height means moving its neighbours.
  auto rateNow = style::addButton(card, "rateNow", "rateNowTx", {0, -20}, {640, 100});
  auto maybeLater = style::addButton(card, "maybeLater", "maybeLaterTx", {0, -150}, {640, 90}, style::ButtonKind::quiet);
  auto noThanks = style::addButton(card, "noThanks", "noThanksTx", {0, -265}, {640, 90}, style::ButtonKind::quiet);
  for (auto* label : {&rateNow.label, &maybeLater.label, &noThanks.label}) layout.Txs.emplace_back(*label);
  for (auto* button : {&rateNow.button, &maybeLater.button, &noThanks.button}) layout.Bts.emplace_back(*button);
  prompt.setActive(false);
  layout.rateUs = prompt;
  layout.rateNow = rateNow.button;
  layout.maybeLater = maybeLater.button;
  layout.noThanks = noThanks.button;
}

}  // namespace

MainLayout buildMainLayout(platform::Scene& scene) {
  MainLayout layout;
  layout.mainCamera = scene.createRoot("Main Camera");
  addContent(scene, layout);
  addWarning(*layout.canvas, layout);
  addRatingPrompt(*layout.canvas, layout);
  return layout;
}

void buildMain(platform::Scene& scene) {
  MainLayout layout = buildMainLayout(scene);
  platform::GameObject& camera = *layout.mainCamera;
  // The consent controller comes first: it loads `features` when it wakes.
  auto& consent = camera.addComponent<services::Consent>();
  // These references are set after the component has been added, so nothing that runs while it is
  // being added can rely on them.
  consent.warning = layout.warning;
  consent.topSpace = layout.topSpace;

  auto& rate = camera.addComponent<services::RateUs>();
  rate.rateUs = layout.rateUs;
  rate.nLaunches = kRateLaunches;
  rate.nDays = kRateDays;
  rate.nLaunchesIf = kRateLaunchesIf;
  rate.nDaysIf = kRateDaysIf;
  // Each listener keeps a plain pointer to the rating component and must not run once that
  // component is gone.
  layout.rateNow->addListener(rate, [r = &rate] { r->rateNow(); });
  layout.noThanks->addListener(rate, [r = &rate] { r->noThanks(); });
  layout.maybeLater->addListener(rate, [r = &rate] { r->maybeLater(); });

  auto& controller = camera.addComponent<screens::main::main>(layout, consent, rate);
  scene.setController(controller);
}

}  // namespace screens::main
