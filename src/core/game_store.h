// Where the game screen keeps its saved match and its history of finished matches. The default
// store keeps nothing (no saved match to resume, history not written); the storage subsystem
// installs the real one with setGameStore.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/game_records.h"

namespace core {

// What the history step needs of a finished match, taken from the game screen when it logs it.
struct FinishedMatch {
  bool isMatchAltered = false;
  bool player = false;  // the side that lost a decisive end: the one that resigned, else the side to move
  bool matchDraw = false;
  std::string matchEndType;
  ExtraFeatures extraFeatures;
  platform::DateTime inizio;
  platform::DateTime lastMoveTime;
  platform::TimeSpan initialDuration;
  int level = 0;  // features.level when logged
  bool wirelessGame = false;
  std::string pgnFile;  // the match's PGN in games/, when it was written
};

class GameStore {
 public:
  virtual ~GameStore() = default;
  // Writes the record under `key` (features.gameDataKey1 or gameDataKey2).
  virtual void saveGameData(const AllGameData& /*record*/, const std::string& /*key*/) {}
  // The saved record under `key`, or nothing when there is none (or it is not a saved match).
  virtual std::optional<AllGameData> loadGameData(const std::string& /*key*/) { return std::nullopt; }
  // Appends a finished match to the history and records the progress it made. The game screen
  // calls it at most once per match (it clears matchToLog first).
  virtual void logMatch(const FinishedMatch& /*match*/) {}
  // Whether the last saveGameData or logMatch left its file unwritten (its name refused, something
  // else standing in its place, a full disk): the game screen tells the player.
  virtual bool lastWriteFailed() const { return false; }
};

// The process-wide store; a GameStore that keeps nothing until one is installed.
GameStore& gameStore();
void setGameStore(std::shared_ptr<GameStore> store);

}  // namespace core
