#include "storage/match_history.h"

#include "platform/log.h"
#include "platform/preferences.h"
#include "settings/preference_keys.h"
#include "storage/history_rows.h"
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

struct HistoryFile {
  platform::RegularFileRead file;
  HistoryRows rows;  // when the file was read
};

std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The history file and its rows; each row left out is logged.
HistoryFile readHistoryFile() {
  HistoryFile h{readStoredFile(kHistoryFile), {}};
  if (h.file.outcome != platform::RegularFileRead::Outcome::read) return h;
  h.rows = readHistoryRows(bytesOf(h.file.text));
  for (const auto& bad : h.rows.bad)
    platform::log::warning(kHistoryFile + ".bin: row [" + std::to_string(bad.index) + "] left out: " + bad.why);
  if (h.rows.badCount > h.rows.bad.size())
    platform::log::warning(kHistoryFile + ".bin: " + std::to_string(h.rows.badCount - h.rows.bad.size()) + " more damaged places");
  return h;
}

}  // namespace

std::optional<History> loadHistory() {
  using Outcome = platform::RegularFileRead::Outcome;
  auto h = readHistoryFile();
  if (h.file.outcome == Outcome::missing) return std::nullopt;
  if (h.file.outcome != Outcome::read) {
    reportUnreadable(kHistoryFile, h.file.why);
    return std::nullopt;
  }
  if (!h.rows.isHistory) {
    // Whatever it is, the general decoder says best why it is no history.
    auto decoded = decodeStoredObject(bytesOf(h.file.text));
    reportUnreadable(kHistoryFile, decoded.object ? "not a history" : decoded.error);
    return std::nullopt;
  }
  return std::move(h.rows.rows);
}

History readHistory() { return loadHistory().value_or(History{}); }

// A whole history keeps its bytes as they are: only the array's count and the new row are
// written anew. Anything less is kept aside first, and what could be read of it goes on.
bool appendToHistory(const OneRecord& record) {
  using Outcome = platform::RegularFileRead::Outcome;
  auto h = readHistoryFile();
  // Something that is no regular file stands there: the write refuses it and leaves it alone.
  if (h.file.outcome == Outcome::notARegularFile) return saveEncoded(encodeStoredObject(History{record}), kHistoryFile);
  if (h.rows.whole()) {
    if (auto grown = cbor::appendToArray(bytesOf(h.file.text), cbor::encode(codec::encode(record))))
      return saveEncoded(*grown, kHistoryFile);
    h.rows.rows.push_back(record);  // a list of open length: written again, one longer
    return saveEncoded(encodeStoredObject(std::move(h.rows.rows)), kHistoryFile);
  }
  History rows;
  if (h.file.outcome != Outcome::missing) {
    const std::string why = h.rows.isHistory ? std::to_string(h.rows.badCount) + " damaged places left out"
                            : h.file.outcome == Outcome::read ? h.rows.error : h.file.why;
    if (!keepDamagedFile(kHistoryFile, why)) return false;
    rows = std::move(h.rows.rows);
  }
  rows.push_back(record);
  return saveEncoded(encodeStoredObject(std::move(rows)), kHistoryFile);
}

OneRecord recordOf(const core::FinishedMatch& match) {
  OneRecord r;
  r.data = match.inizio;
  r.durata = (match.lastMoveTime - match.inizio) + match.initialDuration;
  r.difficolta = static_cast<uint8_t>(match.level);
  r.risultato = match.matchDraw ? 2 : (match.player != match.extraFeatures.userColor ? 1 : 0);
  r.pgn = match.pgnFile;
  return r;
}

bool logFinishedMatch(const core::FinishedMatch& match) {
  if (match.isMatchAltered) return true;
  if (!match.extraFeatures.isCpuPlaying || match.wirelessGame) return true;
  recordProgress(match);
  return appendToHistory(recordOf(match));
}

}  // namespace storage
