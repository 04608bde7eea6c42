// A match's review kept in games/ under the data folder, beside the match's PGN, so that a second
// review of the same match (from the end panel, its history row or a loaded PGN) is instant. The
// file is named by the match itself (its start and moves), whichever PGN file holds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/game_review.h"
#include "platform/own_files.h"

namespace core {

// "<16 hex digits>.review": a 64-bit FNV-1a hash of the start, the variant and the moves.
std::string reviewFileName(const ReviewedGame& game);

// The stored review of `game` at `nodes` per position, when games/ holds a whole one of exactly
// this match; nothing for a missing, foreign, damaged or linked file.
std::optional<GameReview> loadStoredReview(const std::filesystem::path& dataFolder, const ReviewedGame& game,
                                           int64_t nodes = kReviewNodes);

// Writes the review into games/ (made when missing) by the game's own-file rules.
platform::FileWrite storeReview(const std::filesystem::path& dataFolder, const GameReview& review);

}  // namespace core
