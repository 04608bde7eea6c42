// Read aloud: the match's moves and events handed to the speaker in words.
#include "core/ui_game.h"
#include "services/speaker.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

namespace {

constexpr int64_t kLowClockSeconds = 30;

}  // namespace

void uiGame::noteSpokenMove(const std::string& move) {
  spokenMove = settings::features::readAloud ? spokenMoveOf(board, move, extraFeatures.chess960) : std::nullopt;
}

void uiGame::sayPendingMove() {
  if (!spokenMove) return;
  SpokenStatus status = SpokenStatus::none;
  if (matchFinished && matchEndType == "scacco matto")
    status = SpokenStatus::mate;
  else if (matchFinished && matchEndType == "stallo")
    status = SpokenStatus::stalemate;
  else if (cellCheck)
    status = SpokenStatus::check;
  std::string words = moveWords(*spokenMove, status);
  spokenMove.reset();
  // Mate and stalemate are already in the move's words: the result follows (the winner, or a draw).
  if (matchFinished) {
    const std::string result = status == SpokenStatus::mate        ? settings::Lang::getString(eventStrKey)
                               : status == SpokenStatus::stalemate ? settings::Lang::getString("pattaStr")
                                                                   : endWords(eventStrKey, causeStrKey);
    words = joinSentences(words, result);
  }
  say(words);
}

void uiGame::say(const std::string& text) {
  if (!settings::features::readAloud || text.empty()) return;
  lastSpoken = text;
  services::readAloud(text);
}

void uiGame::sayLowClock(bool side, platform::TimeSpan remaining) {
  const size_t index = side == bianco ? 1 : 0;
  const bool low = remaining.ticks > 0 && remaining.ticks < kLowClockSeconds * platform::kTicksPerSecond;
  if (low && !lowClockSaid[index]) say(lowClockWords(side));
  lowClockSaid[index] = low;
}

}  // namespace core
