// The history file of finished matches against the computer, and the logging step that appends
// to it and records the progress that unlocks the advanced levels ("maxLevelAchieved").
#pragma once

#include <optional>
#include <string>

#include "core/game_store.h"
#include "storage/one_record.h"

namespace storage {

inline const std::string kHistoryFile = "historyData";

// The history, oldest first, without the rows that cannot be read (each one logged); none when
// the file is missing or holds no history at all.
std::optional<History> loadHistory();
// loadHistory, empty when there is none.
History readHistory();
// Writes the history with `record` added last. A history that cannot be read whole is first kept
// as historyData.bin.damaged, and its rows that can be read go on in the new file. Returns
// whether it was written.
bool appendToHistory(const OneRecord& record);

// The row a finished match adds: the result is 2 for a draw, else 1 when the side to move at the
// end is not the person's colour (the computer was to move, so it lost), else 0.
OneRecord recordOf(const core::FinishedMatch& match);

// The logging step after the game screen has cleared matchToLog: an edited match, a match between
// two people and a two-device match write nothing; otherwise the progress is recorded (the level
// counts when the match ended with the computer to move, also in a draw) and the match appended.
// Returns false when the match should have been written and was not.
bool logFinishedMatch(const core::FinishedMatch& match);

}  // namespace storage
