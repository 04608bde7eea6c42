// Notifications: the reminder. Each time the game screen opens, one alarm is set fourteen days
// ahead in the 19 o'clock hour, replacing the previous one. On the desktop the alarm time
// (milliseconds since the epoch) is stored in "reminderAt" and logged; nothing fires.
#pragma once

#include <cstdint>
#include <functional>

namespace services {

struct Notifications {
  struct ClockReading {
    int64_t epochMillis = 0;  // now, in milliseconds since 1970-01-01 UTC
    int localHour = 0;        // the hour (0..23) of the local time now
  };
  // Tests replace the clock; empty: the system's.
  static inline std::function<ClockReading()> clock;
  static constexpr const char* kReminderAtKey = "reminderAt";

  // 14 days ahead, moved to the 19 o'clock hour of that day with the minutes and seconds kept.
  static int64_t alarmTime(ClockReading now);
  static void setAlarmNotification();
};

}  // namespace services
