// Stored reviews in games/.
#include "core/review_file.h"

#include <cstdio>

#include "platform/log.h"

namespace core {
namespace {

constexpr const char* kGamesFolder = "games";
// A review of the longest match the game keeps is a few tens of kilobytes.
constexpr size_t kLargestReview = 4 * 1024 * 1024;

uint64_t fnv1a(std::string_view text, uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string reviewFileName(const ReviewedGame& game) {
  uint64_t hash = fnv1a(game.startFen);
  hash = fnv1a(game.chess960 ? "\n960\n" : "\n\n", hash);
  for (auto& m : game.moves) hash = fnv1a(m + " ", hash);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.review", static_cast<unsigned long long>(hash));
  return name;
}

std::optional<GameReview> loadStoredReview(const std::filesystem::path& dataFolder, const ReviewedGame& game,
                                           int64_t nodes) {
  // games/ is the game's own folder: a link or anything else in its place is not read through.
  std::string why;
  auto games = platform::ownFolder(dataFolder, kGamesFolder, why);
  if (!games) return std::nullopt;
  const std::filesystem::path& folder = *games;
  auto read = platform::readOwnFile(folder, reviewFileName(game), kLargestReview);
  if (read.outcome == platform::RegularFileRead::Outcome::missing) return std::nullopt;
  if (read.outcome != platform::RegularFileRead::Outcome::read) {
    platform::log::warning("Revisione non letta: " + (folder / reviewFileName(game)).string() + ": " + read.why);
    return std::nullopt;
  }
  auto review = parseReviewText(read.text);
  // Another match with the same hash, or one reviewed at another budget, is reviewed again.
  if (!review || review->game != game || review->nodes != nodes) return std::nullopt;
  return review;
}

platform::FileWrite storeReview(const std::filesystem::path& dataFolder, const GameReview& review) {
  std::string why;
  auto folder = platform::ownFolder(dataFolder, kGamesFolder, why);
  if (!folder) {
    platform::log::error("Revisione non salvata: " + (dataFolder / kGamesFolder).string() + ": " + why);
    platform::FileWrite refused;
    refused.outcome = platform::FileWrite::Outcome::occupied;
    refused.why = why;
    return refused;
  }
  return platform::writeOwnFile(*folder, reviewFileName(review.game), reviewText(review));
}

}  // namespace core
