/*
 * Keeps four display options in step with their toggles and stored preferences. awake publishes
 * the panel and attaches the handlers, then start copies the stored values into fields and
 * toggles. From then on a toggle's change runs its handler, which updates the field and writes the
 * preference; a changed check option also asks for a redraw.
 */
#include "settings/game_options.h"

#include "platform/preferences.h"
#include "settings/preference_keys.h"

namespace settings {

GameOptions* GameOptions::gameOptions = nullptr;

namespace {

// Only a stored 1 reads as true.
bool stored(const prefkey::Key& key, int defaultValue) {
  return platform::prefs::getInt(std::string(key.name), defaultValue) == 1;
}

}  // namespace

void GameOptions::awake() {
  gameOptions = this;
  // Links one toggle to one member function; a toggle that is not set is skipped.
  auto bind = [this](const platform::Ref<platform::Toggle>& toggle, void (GameOptions::*handler)(bool)) {
    if (toggle) toggle->addListener(*this, [this, handler](bool value) { (this->*handler)(value); });
  };
  bind(showMovesToggle, &GameOptions::showMovesChanged);
  bind(showCheckToggle, &GameOptions::showCheckChanged);
  bind(showMovementsToggle, &GameOptions::showMovementsChanged);
  bind(rotateChessboardToggle, &GameOptions::rotateChessboardChanged);
}

void GameOptions::start() {
  auto load = [](const prefkey::Key& key, bool& field, const platform::Ref<platform::Toggle>& toggle) {
    field = prefkey::readBool(key);
    // Set without notifying, or the handlers attached in awake would run and write the value just
    // read back to the preferences.
    if (toggle) toggle->setIsOnWithoutNotify(field);
  };
  load(prefkey::showMoves, showMoves, showMovesToggle);
  load(prefkey::showCheck, showCheck, showCheckToggle);
  load(prefkey::showMovements, showMovements, showMovementsToggle);
  // Without this toggle the key is not read and the field stays false, unlike the three above,
  // which load their fields either way.
  if (rotateChessboardToggle) load(prefkey::rotateChessboard, rotateChessboard, rotateChessboardToggle);
}

void GameOptions::onDestroy() {
  // Another panel may have taken the pointer in its own awake, so only the current one clears it.
  if (gameOptions == this) gameOptions = nullptr;
}

void GameOptions::showMovesChanged(bool value) {
  showMoves = value;
  prefkey::write(prefkey::showMoves, value);
}

void GameOptions::showMovementsChanged(bool value) {
  showMovements = value;
  prefkey::write(prefkey::showMovements, value);
}

void GameOptions::rotateChessboardChanged(bool value) {
  rotateChessboard = value;
  prefkey::write(prefkey::rotateChessboard, value);
}

// Compared with the stored value read with a default of 0, so a change on a device where the
// key was never written counts from false.
void GameOptions::showCheckChanged(bool value) {
  if (value == stored(prefkey::showCheck, 0)) return;
  showCheck = value;
  prefkey::write(prefkey::showCheck, value);
  // Comes last, so that the redraw finds the new value in showCheck.
  if (refreshCheck) refreshCheck();
}

}  // namespace settings
