/*
 * Passes the game's save, load and match-logging calls on to the storage functions; each save or
 * log overwrites lastWriteFailed_, while a load leaves it unchanged.
 */
#include "storage/file_game_store.h"

#include "storage/match_history.h"
#include "storage/storage_handler.h"

namespace storage {

void FileGameStore::saveGameData(const core::AllGameData& record, const std::string& key) {
  lastWriteFailed_ = !StorageHandler::saveData(record, key);
}

std::optional<core::AllGameData> FileGameStore::loadGameData(const std::string& key) {
  return loadDataAs<core::AllGameData>(key);
}

void FileGameStore::logMatch(const core::FinishedMatch& match) { lastWriteFailed_ = !logFinishedMatch(match); }

}  // namespace storage
