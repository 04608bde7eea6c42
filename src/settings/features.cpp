/*
 * Loads the shared `features` record from the preferences, resets it, and answers per-level table
 * lookups. The `initialized` flag makes later loads return at once, keeping values changed since;
 * a reset clears it, so the next load reads the preferences again.
 */
#include "settings/features.h"

#include "platform/log.h"
#include "settings/preference_keys.h"

namespace settings {
namespace {

// Level 1 maps to index 0 and level 20 to 19; 0 or 21 falls back to index 0.
size_t levelIndex(int lvl) { return lvl >= 1 && lvl <= 20 ? static_cast<size_t>(lvl - 1) : 0; }

}  // namespace

void features::initialize() {
  if (initialized) return;
  userColor = prefkey::readBool(prefkey::userColor);
  whiteFirst = prefkey::readBool(prefkey::firstWhite);
  chess960 = prefkey::readBool(prefkey::chess960);
  audio = prefkey::readBool(prefkey::audio);
  readAloud = prefkey::readBool(prefkey::readAloud);
  timedGame = prefkey::readBool(prefkey::timedGame);
  timing = prefkey::readInt(prefkey::timing);
  perspective = prefkey::readBool(prefkey::perspective);
  minTime = prefkey::readFloat(prefkey::minTime);
  maxTime = prefkey::readFloat(prefkey::maxTime);
  // Each time is read separately, so the pair can still be inverted: 5 and 2 become 1.1 and 1.6.
  // Only the fields change here, not the stored preferences.
  if (minTime > maxTime) {
    platform::log::warning("Preferences minTime " + std::to_string(minTime) + " is above maxTime " +
                           std::to_string(maxTime) + "; both defaults are used");
    minTime = prefkey::minTime.defaultValue;
    maxTime = prefkey::maxTime.defaultValue;
  }
  level = prefkey::readInt(prefkey::level);
  initialized = true;
}

void features::setConsentStatus(ConsentStatus value) {
  // Stored before the callback runs, so a listener that calls `consentStatus()` sees the new
  // value.
  currentConsentStatus = value;
  if (consentStatusChanged) consentStatusChanged(value);
}

int features::skillLevelForLevel(int lvl) { return skillLevels[levelIndex(lvl)]; }
int features::levelNodesForLevel(int lvl) { return levelNodes[levelIndex(lvl)]; }
int features::hintNodesForLevel(int lvl) { return hintNodes[levelIndex(lvl)]; }

void features::resetToInitialValues() {
  isCpuPlaying = userColor = cpuColor = load = false;
  gameDataKey1 = "allGameData1";
  gameDataKey2 = "allGameData2";
  whiteFirst = chess960 = audio = readAloud = timedGame = perspective = false;
  timing = 0;
  minTime = maxTime = 0;
  level = 0;
  wirelessGame = wifiGame = blueGame = host = initialized = false;
  // Assigned directly, so `consentStatusChanged` is not called.
  currentConsentStatus = ConsentStatus::UNKNOWN;
}

}  // namespace settings
