// The clocks: the once-a-second clock task, the turn switch at the end of every animated move,
// the time-out end and the time texts.
#include "core/ui_game.h"
#include "link/wire/match_messages.h"
#include "platform/log.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using platform::TimeSpan;
using settings::features;

namespace {

// A span rebuilt from its hours, minutes and seconds: fractions and whole days dropped.
TimeSpan wholeSeconds(TimeSpan span) {
  // Charged and displayed turn times are thus whole seconds: 1 h 2 min 3.7 s gives 3600 + 120 + 3
  // = 3723.
  return TimeSpan::fromSeconds(span.hours() * 3600.0 + span.minutes() * 60.0 + span.seconds());
}

// The guest neither ends the match on time nor charges the hourglasses itself; the host does both
// and sends messages about them.
bool isGuest() { return features::wirelessGame && !features::host; }

}  // namespace

// Whole minutes, ":" and two-digit seconds; a negative time shows as 0:00.
std::string clockText(TimeSpan span) {
  // Minutes are not split into hours: 3725 seconds shows as "62:05".
  int64_t total = span.ticks > 0 ? span.ticks / platform::kTicksPerSecond : 0;
  int64_t seconds = total % 60;
  return std::to_string(total / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

// Uses one line in 2D mode and three lines otherwise. Only the seconds are padded, as in "1h 2m
// 03s".
std::string uiGame::formatta(TimeSpan total) const {
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  if (ui2DMode)
    return std::to_string(total.hours()) + "h " + std::to_string(total.minutes()) + "m " + two(total.seconds()) + "s";
  return std::to_string(total.hours()) + "h\n" + std::to_string(total.minutes()) + "m\n" + two(total.seconds()) + "s";
}

// Sets the starting texts, then loops without end. Each pass recomputes the remaining time from
// startOfTurn instead of subtracting a second, so late wake-ups do not add up to an error. The
// hourglasses are only read here; refreshColor charges them when the turn ends.
platform::Task uiGame::clockTask() {
  if (globalTime) globalTime->setText("---");
  co_await platform::waitRealSeconds(0.1);
  if (timerWhite) timerWhite->setText(clockText(whiteHourGlass));
  if (timerBlack) timerBlack->setText(clockText(blackHourGlass));
  if (timeWhite) timeWhite->setText("0:00");
  if (timeBlack) timeBlack->setText("0:00");
  // The first wireless match counts from inizioWireless; any other start counts from this device's
  // present time.
  platform::DateTime begin = features::wirelessGame && isFirstMatch ? inizioWireless : platform::clock::now();
  startOfTurn = inizio = lastMoveTime = begin;
  for (;;) {
    const auto now = platform::clock::now();
    if (globalTime) globalTime->setText(formatta((now - inizio) + initialDuration));
    if (extraFeatures.timedGame) {
      TimeSpan elapsed = wholeSeconds(now - startOfTurn);
      TimeSpan remaining = (player == bianco ? whiteHourGlass : blackHourGlass) - elapsed;
      // Reaching exactly zero already loses. matchFinished is read again below because ending the
      // match here can change it.
      if (!isGuest() && remaining.ticks <= 0 && !matchFinished) timeOutEnd(player);
      if (!matchFinished) sayLowClock(player, remaining);
      auto& timer = player == bianco ? timerWhite : timerBlack;
      auto& turn = player == bianco ? timeWhite : timeBlack;
      if (timer) timer->setText(clockText(remaining));
      if (turn) turn->setText(clockText(elapsed));
      // A finished timed match parks the task until matchFinished is cleared. An untimed match
      // skips this and keeps updating the total time.
      if (matchFinished) co_await platform::waitWhile([this] { return matchFinished; });
    }
    co_await platform::waitRealSeconds(1);
  }
}

// Call this after player has switched: the side that just moved is taken to be the opposite of
// player. With resetCounter only the indicators and counter texts change; playerMoves and the
// clocks stay as they are.
void uiGame::refreshColor(bool forward, bool resetCounter) {
  auto indicator = [](const Ref<platform::Image>& img, bool on) {
    if (img) img->setColor(platform::Color{1, 1, 1, on ? 1.0f : 0.0f});
  };
  indicator(whiteMoveImage2D, player == bianco);
  indicator(whiteMoveImage3D, player == bianco);
  indicator(blackMoveImage2D, player == nero);
  indicator(blackMoveImage3D, player == nero);

  if (resetCounter) {
    if (counterWhite) counterWhite->setText("0");
    if (counterBlack) counterBlack->setText("0");
    return;
  }
  // Picks the side whose move was made or taken back. After White moves, player is Black, so 0 ^ 1
  // = 1, White's counter. Taking that move back makes player White, so 1 ^ 0 = 1 again.
  int i = (player == bianco ? 1 : 0) ^ (forward ? 1 : 0);
  playerMoves[static_cast<size_t>(i)] += forward ? 1 : -1;
  auto& counter = i == 1 ? counterWhite : counterBlack;
  if (counter) counter->setText(std::to_string(playerMoves[static_cast<size_t>(i)]));
  if (!extraFeatures.timedGame || isGuest()) return;
  const auto now = platform::clock::now();
  TimeSpan elapsed = wholeSeconds(now - startOfTurn);
  auto& glass = player == bianco ? blackHourGlass : whiteHourGlass;
  // Charges the turn and adds the bonus for the chosen timing: 300 seconds left, 12 used and a
  // bonus of 5 leave 293.
  glass = glass - elapsed + TimeSpan::fromSeconds(features::timingSets[static_cast<size_t>(extraFeatures.timing)].second);
  startOfTurn = now;
  // Sent after the hourglass and startOfTurn are updated, so the guest receives the new values.
  // Black's ticks come first.
  if (features::wirelessGame && features::host && wirelessGame)
    wirelessGame->sendMessage(
        devicelink::wire::clockNoticeText({blackHourGlass.ticks, whiteHourGlass.ticks, startOfTurn.ticks}));
  if (timerWhite) timerWhite->setText(clockText(whiteHourGlass));
  if (timerBlack) timerBlack->setText(clockText(blackHourGlass));
  auto& turn = player == bianco ? timeBlack : timeWhite;
  if (turn) turn->setText(clockText(elapsed));
}

// Here side is the player whose time ran out. Against the CPU the outcome is worded for the human,
// so a side other than cpuColor gives "haiPersoStr"; otherwise it names the opposite colour as
// winner.
void uiGame::timeOutEnd(bool side) {
  if (endUndo) endUndo->setActive(false);
  std::string outcome = extraFeatures.isCpuPlaying ? (side != extraFeatures.cpuColor ? "haiPersoStr" : "haiVintoStr")
                                                   : (side == bianco ? "neroVintoStr" : "biancoVintoStr");
  endMatch("tempo esaurito", false, outcome, side == bianco ? "biancoTempoStr" : "neroTempoStr");
  // Only the host sends this, matching clockTask, where the guest does not call a time-out itself.
  if (features::wirelessGame && features::host && wirelessGame)
    wirelessGame->sendMessage(devicelink::wire::timeOutText(side == bianco));
}

}  // namespace core
