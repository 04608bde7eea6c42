#include "storage/match_history.h"

#include "platform/preferences.h"
#include "settings/preference_keys.h"
#include "storage/storage_handler.h"

namespace storage {
namespace {

// "maxLevelAchieved" only grows. It is flushed at once, so that a crash cannot keep the history
// row and lose the unlock.
void recordProgress(const core::FinishedMatch& match) {
  if (match.player != match.extraFeatures.cpuColor) return;
  if (settings::prefkey::readInt(settings::prefkey::maxLevelAchieved) >= match.level) return;
  settings::prefkey::write(settings::prefkey::maxLevelAchieved, match.level);
  platform::prefs::flush();
}

}  // namespace

History readHistory() { return loadDataAs<History>(kHistoryFile).value_or(History{}); }

bool appendToHistory(const OneRecord& record) {
  History history = readHistory();
  history.push_back(record);
  return StorageHandler::saveData(std::move(history), kHistoryFile);
}

OneRecord recordOf(const core::FinishedMatch& match) {
  OneRecord r;
  r.data = match.inizio;
  r.durata = (match.lastMoveTime - match.inizio) + match.initialDuration;
  r.difficolta = static_cast<uint8_t>(match.level);
  r.risultato = match.matchDraw ? 2 : (match.player != match.extraFeatures.userColor ? 1 : 0);
  return r;
}

void logFinishedMatch(const core::FinishedMatch& match) {
  if (match.isMatchAltered) return;
  if (!match.extraFeatures.isCpuPlaying || match.wirelessGame) return;
  recordProgress(match);
  appendToHistory(recordOf(match));
}

}  // namespace storage
