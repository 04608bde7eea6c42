/*
 * Works out when the next reminder is due from one clock reading, stores that time under a single
 * key, so that a later call overwrites it, and logs it in local time.
 */
#include "services/notifications.h"

#include <chrono>
#include <ctime>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

namespace services {
namespace {

constexpr int64_t kHourMillis = 3'600'000;
constexpr int64_t kFourteenDaysMillis = 1'209'600'000;
constexpr int kReminderHour = 19;

Notifications::ClockReading systemClock() {
  // The hour and the milliseconds come from this one reading, so they cannot disagree when the
  // hour turns.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count(), local.tm_hour};
}

std::string localTimeText(int64_t epochMillis) {
  const std::time_t seconds = static_cast<std::time_t>(epochMillis / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

// The hour difference may be negative: at 08:15 it adds 11 hours and at 21:30 it takes away 2,
// giving 19:15 and 19:30 before the fourteen days are added.
int64_t Notifications::alarmTime(ClockReading now) {
  return now.epochMillis + (kReminderHour - now.localHour) * kHourMillis + kFourteenDaysMillis;
}

void Notifications::setAlarmNotification() {
  const int64_t trigger = alarmTime(clock ? clock() : systemClock());
  platform::prefs::setInt64(kReminderAtKey, trigger);
  platform::log::info("Reminder set for " + std::to_string(trigger) + " ms (" + localTimeText(trigger) +
                      "); the desktop shows no reminder");
}

}  // namespace services
