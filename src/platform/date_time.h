// Date-times and time spans as signed 64-bit counts of 100-nanosecond ticks. A date-time counts
// from midnight, 1 January of year 1 (proleptic Gregorian), in local time.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace platform {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// Tick counts come from files, preferences and the peer, so they may sit at the int64 limits:
// the arithmetic on them saturates there instead of overflowing.
namespace saturating {
inline constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t add(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kMax : kMin;
}
constexpr int64_t subtract(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? kMax : kMin;
}
constexpr int64_t negate(int64_t a) { return a == kMin ? kMax : -a; }
// A count of ticks from a real number, held to the int64 range (NaN gives 0).
constexpr int64_t ticksFrom(double v) {
  if (!(v == v)) return 0;
  if (v >= 9.2e18) return kMax;
  if (v <= -9.2e18) return kMin;
  return static_cast<int64_t>(v);
}
}  // namespace saturating

struct TimeSpan {
  int64_t ticks = 0;

  static constexpr TimeSpan fromTicks(int64_t t) { return TimeSpan{t}; }
  static constexpr TimeSpan fromSeconds(double s) { return TimeSpan{saturating::ticksFrom(s * kTicksPerSecond)}; }
  static constexpr TimeSpan fromMilliseconds(double ms) { return TimeSpan{saturating::ticksFrom(ms * kTicksPerMillisecond)}; }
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

  constexpr TimeSpan operator+(TimeSpan o) const { return {saturating::add(ticks, o.ticks)}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {saturating::subtract(ticks, o.ticks)}; }
  constexpr TimeSpan operator-() const { return {saturating::negate(ticks)}; }
  constexpr TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
  constexpr TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

struct CivilTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct DateTime {
  int64_t ticks = 0;

  static constexpr DateTime fromTicks(int64_t t) { return DateTime{t}; }
  static DateTime fromCivil(const CivilTime& civil);
  // The civil date and time; a count outside the years 1 to 9999 shows as the nearer end.
  CivilTime civil() const;
  // 0 = Sunday .. 6 = Saturday.
  int dayOfWeek() const;
  // The same date at midnight.
  constexpr DateTime date() const {
    return DateTime{saturating::subtract(ticks, ((ticks % kTicksPerDay) + kTicksPerDay) % kTicksPerDay)};
  }
  constexpr TimeSpan timeOfDay() const { return TimeSpan{saturating::subtract(ticks, date().ticks)}; }
  // "2026-12-22 19:51:30"
  std::string toString() const;

  constexpr DateTime operator+(TimeSpan s) const { return {saturating::add(ticks, s.ticks)}; }
  constexpr DateTime operator-(TimeSpan s) const { return {saturating::subtract(ticks, s.ticks)}; }
  constexpr TimeSpan operator-(DateTime o) const { return {saturating::subtract(ticks, o.ticks)}; }
  constexpr DateTime& operator+=(TimeSpan s) { return *this = *this + s; }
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
