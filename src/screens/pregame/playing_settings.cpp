/*
 * Controls the choices made before a match and the step into it. The current choices sit in the
 * static members of features, and colour, level, row and board are also written to the
 * preferences. start() restores the stored choices through the same methods the buttons call, so
 * the marks on screen and the stored values agree. avvia() and load() merely raise caricaV;
 * update() notices it and either opens the card that asks for the board or calls graphicChoice(),
 * which settles the final level and loads the scene.
 */
#include "screens/pregame/playing_settings.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "settings/level_ratings.h"
#include "settings/preference_keys.h"
#include "storage/storage_handler.h"

namespace screens::pregame {
namespace {

namespace key = ::settings::prefkey;
using ::settings::features;
using ::settings::Lang;
using ::settings::levelRatingText;

// Added to a basic level to get the advanced one on the same button: 3 becomes 13.
constexpr int kAdvancedOffset = 10;
// The comparison is strict: a best level of 9 keeps the advanced row locked, 10 opens it.
constexpr int kUnlockAbove = 9;
// These names must match the ones under which the scene registry registers the two board screens.
const std::string kScene2D = "scena", kScene3D = "real";

// Accepts null, because levelImage() returns null where there is no such button.
void setAlpha(platform::Image* image, float alpha) {
  if (image) image->setColor(image->color().withAlpha(alpha));
}

bool advancedUnlocked() { return key::readInt(key::maxLevelAchieved) > kUnlockAbove; }

}  // namespace

void playingSettings::start() {
  features::wirelessGame = false;
  common::startHabits(*this, layout_.Txs, layout_.Bts);
  // The two board buttons are left out of Bts by the scene builder, so they need their click
  // sounds separately.
  common::addClickSounds(*this, {layout_.graphic1, layout_.graphic2});
  bindHandlers();
  features::isCpuPlaying = layout_.isCpuPlaying;
  // Tiles 0 and 1 are white and black in the first player's row, so the stored colour is restored
  // as if that tile had been touched.
  toggleChange(features::userColor ? 0 : 1);
  // The stored level counts from 1 and levelButton() from 0: 7 becomes index 6, while a stored 0
  // becomes -1 and falls back to the first button. Without a level row the level is set to 5 in
  // memory and the stored one is left alone.
  features::level = key::readInt(key::level);
  if (layout_.levelsTransform)
    levelButton(features::level - 1);
  else
    features::level = 5;
  // Starts from the basic row; advancedMode() below relabels the buttons if the advanced row was
  // stored and is unlocked.
  labelLevels(false);
  if (layout_.incitingText)
    layout_.incitingText->setText(Lang::getString("inciteStr") + std::to_string(key::readInt(key::maxLevelAchieved)));
  if (layout_.buttonAdvanced) {
    const bool unlocked = advancedUnlocked();
    // While locked, the button is hidden and advancedMode() is not called, so the stored row is
    // kept unchanged and the button gets no switching listener.
    layout_.buttonAdvanced->gameObject().setActive(unlocked);
    if (unlocked) advancedMode(key::readInt(key::advancedMode) == 1);
  }
}

// Every part is tested first because both pre-game screens share this controller and one of them
// has no levels. The loops capture the index by value, so each listener keeps its own.
void playingSettings::bindHandlers() {
  for (int i = 0; i < 4; ++i)
    if (auto& area = layout_.colour[static_cast<size_t>(i)]) area->addListener(*this, [this, i] { toggleChange(i); });
  if (layout_.levelsTransform) {
    // Takes the smaller of the two counts, so a shorter row is not read past its end and children
    // after the tenth are not bound.
    const int count = std::min<int>(kLevelButtons, static_cast<int>(layout_.levelsTransform->childCount()));
    for (int i = 0; i < count; ++i)
      if (auto* button = layout_.levelsTransform->child(static_cast<size_t>(i))->getComponent<platform::Button>())
        button->addListener(*this, [this, i] { levelButton(i); });
  }
  if (layout_.avvia) layout_.avvia->addListener(*this, [this] { avvia(); });
  if (layout_.load) layout_.load->addListener(*this, [this] { load(); });
  if (layout_.backButton) layout_.backButton->addListener(*this, [this] { backButton(); });
  if (layout_.graphic1) layout_.graphic1->addListener(*this, [this] { graphicChoice(true); });
  if (layout_.graphic2) layout_.graphic2->addListener(*this, [this] { graphicChoice(false); });
}

// Tiles 0 and 1 are the first player's white and black, 2 and 3 the second player's. The players
// always have opposite colours, so the marked pair adds up to 3: touching 2 marks 2 and 1, which
// makes the first player black. An index outside 0 to 3 changes nothing.
void playingSettings::toggleChange(int toggleChanged) {
  if (toggleChanged < 0 || toggleChanged > 3) return;
  for (int i = 0; i < 4; ++i) {
    const bool marked = i == toggleChanged || i + toggleChanged == 3;
    toggle[static_cast<size_t>(i)] = marked;
    if (auto& image = layout_.images[static_cast<size_t>(i)])
      image->setColor(platform::Color::white().withAlpha(marked ? kMarked : kUnmarked));
  }
  features::userColor = toggleChanged == 0 || toggleChanged == 3;
  features::cpuColor = !features::userColor;
  key::write(key::userColor, features::userColor);
}

platform::Image* playingSettings::levelImage(int index) const {
  if (!layout_.levelsTransform || index < 0 || index >= static_cast<int>(layout_.levelsTransform->childCount()))
    return nullptr;
  return layout_.levelsTransform->child(static_cast<size_t>(index))->getComponent<platform::Image>();
}

// Takes the index from 0 and stores the level from 1: index 3 stores 4 and highlights the fourth
// button. The stored value stays within 1 to 10 even while the advanced row is shown, since
// graphicChoice() adds the offset.
void playingSettings::levelButton(int level) {
  // A stored level outside the row (a damaged store) falls back to the first button.
  if (level < 0 || level >= kLevelButtons) level = 0;
  features::level = level + 1;
  key::write(key::level, features::level);
  for (int i = 0; i < kLevelButtons; ++i) setAlpha(levelImage(i), i == level ? kChosenAlpha : kOtherAlpha);
}

// Switches the labels between the rows and remembers the choice. The highlighted button and
// features::level stay as they are, so a chosen 4 reads 14 after switching to the advanced row.
void playingSettings::advancedMode(bool advancedSelected) {
  advancedSelected_ = advancedSelected;
  if (layout_.advancedText) layout_.advancedText->setText(Lang::getString(advancedSelected ? "basicStr" : "advancedStr"));
  if (layout_.buttonAdvanced) {
    // The button names the row it switches to; the click sound stays.
    if (advancedListener_) layout_.buttonAdvanced->removeListener(advancedListener_);
    // The listener has the opposite row built in, so it is replaced on each switch. If the old one
    // stayed, one touch would run both and ask for both rows.
    advancedListener_ = layout_.buttonAdvanced->addListener(*this, [this, advancedSelected] { advancedMode(!advancedSelected); });
  }
  labelLevels(advancedSelected);
  key::write(key::advancedMode, advancedSelected);
}

// The first number decides the whole row: the fifth button shows 5 in the basic row and 15 in the
// advanced one, with the rating for that same number.
void playingSettings::labelLevels(bool advancedRow) {
  const int first = advancedRow ? kAdvancedOffset + 1 : 1;
  for (size_t i = 0; i < layout_.levelTexts.size(); ++i)
    if (auto& label = layout_.levelTexts[i]) label->setText(std::to_string(first + static_cast<int>(i)));
  for (size_t i = 0; i < layout_.levelRatings.size(); ++i)
    if (auto& label = layout_.levelRatings[i]) label->setText(levelRatingText(first + static_cast<int>(i)));
}

void playingSettings::showFeedback(const std::string& textKey) {
  if (layout_.feedback) layout_.feedback->setActive(true);
  if (layout_.feedbackText) layout_.feedbackText->setText(Lang::getString(textKey));
}

void playingSettings::load() {
  // Games against the computer and games between two people are saved under different names, so
  // each screen resumes only its own kind.
  const std::string& file = features::isCpuPlaying ? features::gameDataKey1 : features::gameDataKey2;
  if (!storage::StorageHandler::existFile(file)) {
    showFeedback("noDataSavedStr");
    return;
  }
  features::load = true;
  caricaV = true;
}

void playingSettings::avvia() {
  // features is static and outlives the screen, so an earlier choice to resume has to be cleared
  // for a new match.
  features::load = false;
  platform::prefs::flush();
  caricaV = true;
}

void playingSettings::update() {
  if (platform::input::getKeyDown("escape")) {
    // Escape closes the one-time choice only by going back, as the back button does.
    backButton();
    return;
  }
  // While the card is open, its buttons call graphicChoice() themselves. caricaV is still raised
  // then, so without this test the steps below would run again on every frame.
  if ((layout_.chooseGraphic && layout_.chooseGraphic->activeSelf()) || !caricaV) return;
  if (key::readBool(key::graphicChosen)) {
    graphicChoice(features::perspective);
    return;
  }
  // Keeps the page under the card from being used. The card's own two buttons are not in this list
  // and stay active.
  for (auto& button : layout_.Bts)
    if (button) button->setInteractable(false);
  if (layout_.chooseGraphic) layout_.chooseGraphic->setActive(true);
}

void playingSettings::graphicChoice(bool perspective) {
  showFeedback("loadStr");
  // Only the first choice is recorded. Later calls from update() pass the value already held in
  // features::perspective, so there is nothing to save.
  if (!key::readBool(key::graphicChosen)) {
    key::write(key::graphicChosen, true);
    features::perspective = perspective;
    key::write(key::perspective, perspective);
    platform::prefs::flush();
  }
  // The stored row counts as 0 or 1: level 4 becomes 4 + 1 * 10 = 14, or stays 4. This adds to the
  // level in place, so it must run once per start; lowering caricaV keeps update() from calling
  // again.
  if (advancedUnlocked()) features::level += key::readInt(key::advancedMode) * kAdvancedOffset;
  caricaV = false;
  platform::scenes::load(perspective ? kScene3D : kScene2D);
}

void playingSettings::backButton() { platform::scenes::load("main"); }

void playingSettings::dump(platform::DumpLines& out) const {
  // One digit per tile: "1001" when the first player is white, "0110" when black.
  std::string marks;
  for (bool mark : toggle) marks += mark ? '1' : '0';
  out.emplace_back("marked", marks);
  out.emplace_back("userColor", features::userColor ? "white" : "black");
  out.emplace_back("isCpuPlaying", features::isCpuPlaying ? "1" : "0");
  // Read from the drawn highlight and not from features::level, so the two lines can be compared.
  // It is 0 when no button is highlighted, as on the screen without levels.
  int highlighted = 0;
  for (int i = 0; i < kLevelButtons; ++i)
    if (auto* image = levelImage(i); image && image->color().a > 0.5f) highlighted = i + 1;
  out.emplace_back("levelButton", std::to_string(highlighted));
  out.emplace_back("level", std::to_string(features::level));
  out.emplace_back("advancedButton",
                   layout_.buttonAdvanced && layout_.buttonAdvanced->gameObject().activeSelf() ? "1" : "0");
  out.emplace_back("advancedRow", advancedSelected_ ? "1" : "0");
  out.emplace_back("advancedText", layout_.advancedText ? layout_.advancedText->text() : "");
  out.emplace_back("firstLevelText", layout_.levelTexts.empty() || !layout_.levelTexts[0] ? "" : layout_.levelTexts[0]->text());
  out.emplace_back("firstLevelRating",
                   layout_.levelRatings.empty() || !layout_.levelRatings[0] ? "" : layout_.levelRatings[0]->text());
  out.emplace_back("inciting", layout_.incitingText ? layout_.incitingText->text() : "");
  out.emplace_back("feedback", layout_.feedback && layout_.feedback->activeSelf() && layout_.feedbackText
                                   ? layout_.feedbackText->text()
                                   : "");
  out.emplace_back("chooseGraphic", layout_.chooseGraphic && layout_.chooseGraphic->activeSelf() ? "1" : "0");
  out.emplace_back("caricaV", caricaV ? "1" : "0");
}

}  // namespace screens::pregame
