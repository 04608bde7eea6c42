// Every preference key the game uses, with its type and default, in one place.
#pragma once

#include <array>
#include <limits>
#include <string_view>

namespace settings::prefkey {

enum class Type { Int, Bool, Float };

inline constexpr double unbounded = std::numeric_limits<double>::infinity();

// A stored value outside [lowest, highest] is read as the default, with a log line. Booleans
// keep their own rule (only a stored 1 is true); any other value than 0 and 1 is logged.
struct Key {
  std::string_view name;
  Type type;
  float defaultValue;
  double lowest = -unbounded;
  double highest = unbounded;
};

// Readers pass these defaults. "showCheck" is read with 1 when the options panel opens and with 0
// in its change handler; the table gives the first.
inline constexpr Key userColor{"userColor", Type::Bool, 1};
inline constexpr Key firstWhite{"firstWhite", Type::Bool, 1};
inline constexpr Key chess960{"chess960", Type::Bool, 0};
inline constexpr Key audio{"audio", Type::Bool, 1};
inline constexpr Key timedGame{"timedGame", Type::Bool, 0};
inline constexpr Key timing{"timing", Type::Int, 0, 0, 2};
inline constexpr Key perspective{"perspective", Type::Bool, 1};
inline constexpr Key minTime{"minTime", Type::Float, 1.1f, 0, 60};  // seconds
inline constexpr Key maxTime{"maxTime", Type::Float, 1.6f, 0, 60};
inline constexpr Key level{"level", Type::Int, 1, 1, 10};  // the basic row; 10 is added for the advanced one
inline constexpr Key maxLevelAchieved{"maxLevelAchieved", Type::Int, 0, 0, 20};
inline constexpr Key advancedMode{"advancedMode", Type::Bool, 1};
inline constexpr Key graphicChosen{"graphicChosen", Type::Bool, 0};
inline constexpr Key threeDim{"threeDim", Type::Bool, 1};
inline constexpr Key showMoves{"showMoves", Type::Bool, 1};
inline constexpr Key showCheck{"showCheck", Type::Bool, 1};
inline constexpr Key showMovements{"showMovements", Type::Bool, 0};
inline constexpr Key rotateChessboard{"rotateChessboard", Type::Bool, 1};
inline constexpr Key sysLang{"sysLang", Type::Int, -1};
inline constexpr Key langChosen{"langChosen", Type::Int, 0};
inline constexpr Key consentAsked{"consentAsked", Type::Int, 0, 0, 2};
inline constexpr Key launches{"launches", Type::Int, 0, 0, unbounded};
inline constexpr Key upperFirstLaunch{"upperFirstLaunch", Type::Int, 0};
inline constexpr Key lowerFirstLaunch{"lowerFirstLaunch", Type::Int, 0};
inline constexpr Key noRate{"noRate", Type::Bool, 0};
inline constexpr Key readAloud{"readAloud", Type::Bool, 0};

inline constexpr std::array all{userColor,  firstWhite,       chess960,         audio,        timedGame,
                                timing,     perspective,      minTime,          maxTime,      level,
                                maxLevelAchieved, advancedMode, graphicChosen,  threeDim,     showMoves,
                                showCheck,  showMovements,    rotateChessboard, sysLang,      langChosen,
                                consentAsked, launches,       upperFirstLaunch, lowerFirstLaunch, noRate,
                                readAloud};

// Typed reads and writes with the table's default; reads check the table's range.
int readInt(const Key& key);
bool readBool(const Key& key);
float readFloat(const Key& key);
void write(const Key& key, int value);
void write(const Key& key, bool value);
void write(const Key& key, float value);

}  // namespace settings::prefkey
