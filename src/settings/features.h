// features: the process-wide configuration record. The menus write it, the game screen reads it
// when it sets up a match; the keyed fields are loaded from the preferences once by initialize().
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/levels.h"

namespace settings {

enum class ConsentStatus : int { UNKNOWN = 0, NON_PERSONALIZED = 1, PERSONALIZED = 2 };

struct features {
  static inline bool isCpuPlaying = false;
  static inline bool userColor = false;  // true white
  static inline bool cpuColor = false;
  static inline bool load = false;
  static inline std::string gameDataKey1 = "allGameData1";
  static inline std::string gameDataKey2 = "allGameData2";
  static inline bool whiteFirst = false;
  static inline bool chess960 = false;
  static inline bool audio = false;
  static inline bool readAloud = false;  // moves and events are spoken
  static inline bool timedGame = false;
  static inline int timing = 0;
  static inline bool perspective = false;
  static inline float minTime = 0;
  static inline float maxTime = 0;
  // (initial seconds per player, seconds added after each move)
  static inline const std::array<std::pair<int, int>, 3> timingSets{{{300, 30}, {900, 60}, {3600, 300}}};
  static inline const std::array<std::string, 3> timingSetStr{"5/30", "15/60", "60/5"};
  static inline int level = 0;
  static constexpr const std::array<int, 20>& skillLevels = engine::levels::skillLevels;
  static constexpr const std::array<int, 20>& levelNodes = engine::levels::levelNodes;
  static inline const std::array<int, 20> hintNodes{6,     13,    29,    63,    140,   309,   650,
                                                    1300,  2600,  4800,  6000,  6450,  13320, 10500,
                                                    13500, 17500, 23000, 26000, 30000, 40000};
  static inline bool wirelessGame = false;
  static inline bool wifiGame = false;
  static inline bool blueGame = false;
  static inline bool host = false;
  static inline bool initialized = false;
  static inline ConsentStatus currentConsentStatus = ConsentStatus::UNKNOWN;

  // Loads the keyed fields from the preferences, once per process.
  static void initialize();

  // The consentStatus property: writing also tells `consentStatusChanged`, through which the app
  // switches analytics collection (services::analytics::followConsentStatus).
  static ConsentStatus consentStatus() { return currentConsentStatus; }
  static void setConsentStatus(ConsentStatus value);
  static inline std::function<void(ConsentStatus)> consentStatusChanged;

  // The table entries of the current level, or of level 1 when `level` is outside 1..20.
  static int skillLevelForLevel(int lvl);
  static int levelNodesForLevel(int lvl);
  static int hintNodesForLevel(int lvl);

  // Puts every field back to its initial value (tests, and the script runner's fresh start).
  static void resetToInitialValues();
};

}  // namespace settings
