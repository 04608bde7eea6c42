/*
 * Builds the settings page as one column and collects its parts in a SettingsLayout, which
 * buildSettings() passes to the controller it creates last. The camera object is made first
 * because addToggles() attaches the radio groups to it. Each helper then adds its rows below those
 * of the helper before. No stored setting is read here, so the toggles, fields and texts get their
 * current values elsewhere.
 */
#include "screens/settings/settings_scene.h"

#include "screens/common/menu_style.h"
#include "services/dialog_style.h"

namespace screens::settings {
namespace {

using platform::addChild;
using platform::GameObject;
using platform::TextAnchor;
using common::MenuBuilder;

constexpr float kCaption = 36;

// Returns the label it was given, so a newly made text can be centred and stored in one
// expression.
platform::Label& centred(platform::Label& label) {
  label.setAlignment(TextAnchor::middleCenter);
  return label;
}

void addToggles(MenuBuilder& make, GameObject& page, screens::settings::SettingsLayout& l) {
  // The radio groups live on the controller's object, out of the column.
  auto& order = l.mainCamera->addComponent<platform::ToggleGroup>();
  // The two toggles for the first move share a group, so only one can be on. The toggles after
  // them are given no group and switch independently.
  l.firstWh = make.toggle(page, "firstWh", "firstWhTx", &order);
  l.firstBl = make.toggle(page, "firstBl", "firstBlTx", &order);
  l.chess960Toggle = make.toggle(page, "chess960Toggle", "chess960Tx");
  l.audioToggle = make.toggle(page, "audioToggle", "audioTx");
  l.speechToggle = make.toggle(page, "speechToggle", "speechTx");
  // The toggle is returned without its caption, so the caption is looked up by name. If it is not
  // found, speechTx stays empty; if it is, it must have a Label, since the result is used
  // unchecked.
  if (auto* caption = l.speechToggle->gameObject().find("speechTx")) l.speechTx = *caption->getComponent<platform::Label>();
  l.timedGame = make.toggle(page, "timedGame", "timedGameTx");

  auto& timing = make.row(page, "timingSet", common::kRowHeight, 24);
  l.timingLeft = make.arrow(timing, "timingLeft", false);
  l.selectedTimingSet = centred(make.text(timing, "selectedTimingSet", 44, 0, false));
  l.timingRight = make.arrow(timing, "timingRight", true);
  // The row is stored as well as its parts, so the whole time choice can be reached as one object.
  l.timingSet = timing;

  // The board choice needs a second group. In the first one, choosing a board would switch off the
  // choice of who moves first.
  auto& board = l.mainCamera->addComponent<platform::ToggleGroup>();
  l.perspectiveToogle = make.toggle(page, "perspectiveToogle", "perspectiveTx", &board);
  l.orthographicToogle = make.toggle(page, "orthographicToogle", "orthographicTx", &board);
}

void addDelays(MenuBuilder& make, GameObject& page, screens::settings::SettingsLayout& l) {
  make.text(page, "delayTx", kCaption, 60).setAlignment(TextAnchor::middleLeft);
  // The row is filled from left to right, so each caption has to be made just before its field.
  auto& fields = make.row(page, "delayFields", common::kRowHeight, 16);
  centred(make.text(fields, "minTimeTx", kCaption, 0));
  l.minTime = make.numberField(fields, "minTime", 170);
  centred(make.text(fields, "maxTimeTx", kCaption, 0));
  l.maxTime = make.numberField(fields, "maxTime", 170);
}

void addLanguage(MenuBuilder& make, GameObject& page, screens::settings::SettingsLayout& l) {
  // Uses the same pattern as the timing row: the text sits between two arrows, and its content is
  // not set here.
  auto& language = make.row(page, "language", common::kRowHeight, 24);
  l.leftButton = make.arrow(language, "leftButton", false);
  l.langText = centred(make.text(language, "langText", 44, 0, false));
  l.rightButton = make.arrow(language, "rightButton", true);
}

void addLinksAndButtons(MenuBuilder& make, GameObject& page, screens::settings::SettingsLayout& l) {
  auto& links = make.row(page, "links", 70, 30);
  // No reference to either link is stored here, so the object names are what tells them apart.
  for (const char* name : {"privacyTx", "termsTx"}) {
    auto& link = centred(make.text(links, name, kCaption, 0, true, services::dialog_style::kLink));
    link.setRaycastTarget(true);  // the two labels act as links
  }
  // The row and its two buttons are given the same height, 110, so a change to one needs the other
  // too.
  auto& buttons = make.row(page, "serviceButtons", 110, 24);
  l.privacyButton = make.button(buttons, "privacyButton", "privacyButtonTx", 110);
  l.rateUs = make.button(buttons, "rateUs", "rateUsTx", 110);
  l.backButton = make.button(page, "backButton", "backTx", 110);
}

}  // namespace

screens::settings::SettingsLayout buildSettingsLayout(platform::Scene& scene) {
  screens::settings::SettingsLayout l;
  l.mainCamera = scene.createRoot("Main Camera");
  MenuBuilder make(l.Txs, l.Bts);
  GameObject* canvas = nullptr;
  auto& page = make.page(scene, canvas, 0.5f);
  l.canvas = *canvas;
  // Replaces the spacing the page came with, for the whole column.
  page.getComponent<platform::VerticalLayoutGroup>()->spacing = 12;
  make.text(page, "settingsTitleTx", 56, 90).setBold(true);
  addToggles(make, page, l);
  addDelays(make, page, l);
  addLanguage(make, page, l);
  addLinksAndButtons(make, page, l);
  return l;
}

void buildSettings(platform::Scene& scene) {
  auto layout = buildSettingsLayout(scene);
  auto& controller = layout.mainCamera->addComponent<screens::settings::settings>(layout);
  scene.setController(controller);
}

}  // namespace screens::settings
