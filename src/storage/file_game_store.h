// The game screen's store over the data folder: the saved match under its key, the history.
#pragma once

#include "core/game_store.h"

namespace storage {

class FileGameStore : public core::GameStore {
 public:
  void saveGameData(const core::AllGameData& record, const std::string& key) override;
  std::optional<core::AllGameData> loadGameData(const std::string& key) override;
  void logMatch(const core::FinishedMatch& match) override;
  bool lastWriteFailed() const override { return lastWriteFailed_; }

 private:
  bool lastWriteFailed_ = false;
};

}  // namespace storage
