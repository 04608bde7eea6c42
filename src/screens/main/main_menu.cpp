/*
 * Sets up the menu once at start: orientation, localised texts, title picture, button listeners
 * and column spacing. After that it only reacts to taps, each of which loads another scene through
 * loadScene. The consent and rating components are held as references, and their state is added to
 * this screen's dump.
 */
#include "screens/main/main_menu.h"

#include <cmath>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "settings/lang.h"

namespace screens::main {

using ::settings::Lang;

void main::start() {
  // The menus stand upright; a desktop window turns to match.
  platform::screen::requestOrientation(platform::Orientation::portrait);
  common::startHabits(*this, layout_.Txs, layout_.Bts);
  if (layout_.personalDataText)
    layout_.personalDataText->setText(Lang::getString("personalData1Tx") + "\n" + Lang::getString("personalData2Tx"));
  titleLanguage_ = Lang::language();
  if (layout_.imageTitle) {
    // Any other language keeps the picture the layout already shows.
    if (titleLanguage_ == "italiano") layout_.imageTitle->setSprite(layout_.imageTitleItalian);
    if (titleLanguage_ == "deutsch") layout_.imageTitle->setSprite(layout_.imageTitleDeutsch);
  }
  connectButtons();
  const auto size = platform::screen::size();
  // A height of zero is ruled out before the division. A 3:4 portrait screen gives 0.75 and takes
  // the wide spacing; 9:16 gives 0.5625 and keeps the layout's own.
  if (size.y > 0 && size.x / size.y > kWideAspect && layout_.verticalLayoutGroup)
    layout_.verticalLayoutGroup->spacing = layout_.vertSpacing;
}

void main::connectButtons() {
  auto open = [this](platform::Ref<platform::Button>& button, const std::string& scene) {
    if (button) button->addListener(*this, [this, scene] { loadScene(scene); });
  };
  open(layout_.toSettings, settingsScene);
  open(layout_.toPlayCpu, playCpuScene);
  open(layout_.toPlayFriend, playFriendScene);
  open(layout_.toHistory, historyScene);
  if (layout_.toWireless) layout_.toWireless->addListener(*this, [this] { openWireless(); });
}

void main::loadScene(const std::string& scena) { platform::scenes::load(scena); }

void main::openWireless() { loadScene(wirelessScene); }

void main::dump(platform::DumpLines& out) const {
  out.emplace_back("title", titleLanguage_);
  out.emplace_back("spacing", layout_.verticalLayoutGroup ? std::to_string(std::lround(layout_.verticalLayoutGroup->spacing)) : "");
  // One dump line: the notice's line break shows as " / ".
  std::string notice = layout_.personalDataText ? layout_.personalDataText->text() : "";
  // The search resumes at the replaced spot; this ends because " / " holds no line break.
  for (size_t at = notice.find('\n'); at != std::string::npos; at = notice.find('\n', at)) notice.replace(at, 1, " / ");
  out.emplace_back("personalData", notice);
  if (consent_) consent_->dump(out);
  if (rateUs_) rateUs_->dump(out);
}

}  // namespace screens::main
