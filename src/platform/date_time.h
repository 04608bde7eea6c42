// Date-times and time spans as signed 64-bit counts of 100-nanosecond ticks. A date-time counts
// from midnight, 1 January of year 1 (proleptic Gregorian), in local time.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

struct TimeSpan {
  int64_t ticks = 0;

  static constexpr TimeSpan fromTicks(int64_t t) { return TimeSpan{t}; }
  static constexpr TimeSpan fromSeconds(double s) { return TimeSpan{static_cast<int64_t>(s * kTicksPerSecond)}; }
  static constexpr TimeSpan fromMilliseconds(double ms) {
    return TimeSpan{static_cast<int64_t>(ms * kTicksPerMillisecond)};
  }
  static constexpr TimeSpan zero() { return TimeSpan{0}; }

  constexpr double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double totalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
  constexpr double totalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  constexpr double totalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  constexpr double totalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  // Whole components, truncated toward zero as a clock face shows them.
  constexpr int64_t days() const { return ticks / kTicksPerDay; }
  constexpr int hours() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
  constexpr int minutes() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
  constexpr int seconds() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }
  constexpr int milliseconds() const { return static_cast<int>((ticks / kTicksPerMillisecond) % 1000); }

  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return {-ticks}; }
  constexpr TimeSpan& operator+=(TimeSpan o) { ticks += o.ticks; return *this; }
  constexpr TimeSpan& operator-=(TimeSpan o) { ticks -= o.ticks; return *this; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

struct CivilTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct DateTime {
  int64_t ticks = 0;

  static constexpr DateTime fromTicks(int64_t t) { return DateTime{t}; }
  static DateTime fromCivil(const CivilTime& civil);
  CivilTime civil() const;
  // 0 = Sunday .. 6 = Saturday.
  int dayOfWeek() const;
  // The same date at midnight.
  constexpr DateTime date() const { return DateTime{ticks - ((ticks % kTicksPerDay) + kTicksPerDay) % kTicksPerDay}; }
  constexpr TimeSpan timeOfDay() const { return TimeSpan{ticks - date().ticks}; }
  // "2026-12-22 19:51:30"
  std::string toString() const;

  constexpr DateTime operator+(TimeSpan s) const { return {ticks + s.ticks}; }
  constexpr DateTime operator-(TimeSpan s) const { return {ticks - s.ticks}; }
  constexpr TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  constexpr DateTime& operator+=(TimeSpan s) { ticks += s.ticks; return *this; }
  constexpr auto operator<=>(const DateTime&) const = default;
};

namespace clock {

// The current local date-time. Thread-safe.
DateTime now();
// Tests replace the source of now(); an empty function restores the system clock.
void setSource(std::function<DateTime()> source);
// The system's local time, whatever source is set.
DateTime systemNow();

}  // namespace clock
}  // namespace platform
