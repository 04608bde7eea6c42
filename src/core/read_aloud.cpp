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

// Said as soon as the move is on the board (the rules' end of the match follows on the next
// frame), so the words do not wait for a frame.
void uiGame::sayPendingMove() {
  if (!spokenMove) return;
  const PositionRecord& now = rules();
  const bool inCheck = now.inCheck();
  const bool noMoves = now.legalMoves().empty();
  const SpokenStatus status = inCheck ? (noMoves ? SpokenStatus::mate : SpokenStatus::check)
                                      : (noMoves ? SpokenStatus::stalemate : SpokenStatus::none);
  say(moveWords(*spokenMove, status));
  spokenMove.reset();
}

void uiGame::say(const std::string& text, bool interrupt) {
  if (!settings::features::readAloud || text.empty()) return;
  lastSpoken = text;
  services::readAloud(text, interrupt);
}

void uiGame::sayLowClock(bool side, platform::TimeSpan remaining) {
  const size_t index = side == bianco ? 1 : 0;
  const bool low = remaining.ticks > 0 && remaining.ticks < kLowClockSeconds * platform::kTicksPerSecond;
  if (low && !lowClockSaid[index]) say(lowClockWords(side));
  lowClockSaid[index] = low;
}

}  // namespace core
