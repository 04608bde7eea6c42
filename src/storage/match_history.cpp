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

// The old rows' bytes are kept as they are, once they have been read as a whole history; only the
// array's count and the new row are written anew.
bool appendToHistory(const OneRecord& record) {
  std::vector<uint8_t> bytes;
  auto old = loadDataAndBytes(kHistoryFile, bytes);
  if (old && std::holds_alternative<History>(*old))
    if (auto grown = cbor::appendToArray(bytes, cbor::encode(codec::encode(record)))) return saveEncoded(*grown, kHistoryFile);
  return StorageHandler::saveData(History{record}, kHistoryFile);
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
