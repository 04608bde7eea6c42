// Ticks: 100 ns units since 0001-01-01, and the span arithmetic the clocks and messages use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/date_time.h"

namespace {

using platform::CivilTime;
using platform::DateTime;
using platform::TimeSpan;

// Checks dates and spans as plain tick counts: conversion to and from the calendar, arithmetic to
// the tick, the replaceable clock, and behaviour at the int64 limits. The values need no fixture;
// the clock source is the one piece of shared state, and its test puts it back.
TEST(DateTimeTicks, CivilDatesMatchTheirTickCounts) {
  struct Case {
    CivilTime civil;
    int64_t ticks;
    int dayOfWeek;
  };
  // The 1970 row can be worked out by hand: 719162 days of 864000000000 ticks give
  // 621355968000000000. The last column counts weekdays from Sunday as 0, so 1 January 0001 is a
  // Monday.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0}, 0, 1},
      {{1970, 1, 1, 0, 0, 0}, 621355968000000000, 4},
      {{2000, 2, 29, 12, 30, 15, 250}, 630874242152500000, 2},
      {{2026, 12, 22, 19, 51, 30}, 639335658900000000, 2},
  };
  for (auto& c : cases) {
    DateTime d = DateTime::fromCivil(c.civil);
    EXPECT_EQ(d.ticks, c.ticks) << c.civil.year;
    CivilTime back = d.civil();
    EXPECT_EQ(back.year, c.civil.year);
    EXPECT_EQ(back.month, c.civil.month);
    EXPECT_EQ(back.day, c.civil.day);
    EXPECT_EQ(back.hour, c.civil.hour);
    EXPECT_EQ(back.millisecond, c.civil.millisecond);
    EXPECT_EQ(d.dayOfWeek(), c.dayOfWeek);
  }
}

TEST(DateTimeTicks, SpansAddAndSubtractToTheTick) {
  DateTime start = DateTime::fromCivil({2026, 12, 31, 23, 59, 30});
  // 23:59:30 plus 45 s crosses minute, day and year at once and lands on 00:00:15 of 2027.
  DateTime later = start + TimeSpan::fromSeconds(45);
  EXPECT_EQ(later.civil().year, 2027);
  EXPECT_EQ(later.civil().second, 15);
  EXPECT_EQ((later - start).ticks, 450000000);
  // 300 s - 1.5 s + 30 s = 328.5 s. The getters return the parts 5 min, 28 s and 500 ms, not
  // totals.
  TimeSpan clock = TimeSpan::fromSeconds(300) - TimeSpan::fromMilliseconds(1500) + TimeSpan::fromSeconds(30);
  EXPECT_EQ(clock.minutes(), 5);
  EXPECT_EQ(clock.seconds(), 28);
  EXPECT_EQ(clock.milliseconds(), 500);
  EXPECT_EQ((-clock).ticks, -clock.ticks);
  EXPECT_EQ(start.date().civil().hour, 0);
}

TEST(DateTimeTicks, TheClockSourceCanBeReplaced) {
  platform::clock::setSource([] { return DateTime::fromTicks(42); });
  EXPECT_EQ(platform::clock::now().ticks, 42);
  // An empty source brings the real clock back; without this, later tests would stay at tick 42.
  platform::clock::setSource({});
  EXPECT_GT(platform::clock::now().ticks, DateTime::fromCivil({2020, 1, 1}).ticks);
}

// Counts from files, preferences and the peer may sit at the int64 limits: the arithmetic holds
// there instead of overflowing, and a calendar text shows the nearer end of the years 1 to 9999.
TEST(DateTimeTicks, ArithmeticAtTheInt64LimitsSaturates) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const TimeSpan max = TimeSpan::fromTicks(kMax), min = TimeSpan::fromTicks(kMin), second = TimeSpan::fromSeconds(1);
  // The negative limit has no positive counterpart in int64, so negating it gives kMax. NaN
  // becomes 0, and the last row shows that a sum just inside the range is exact and not clamped
  // early.
  struct Row {
    const char* what;
    int64_t got, expected;
  } rows[] = {
      {"max + 1 s", (max + second).ticks, kMax},
      {"min - 1 s", (min - second).ticks, kMin},
      {"0 - min", (TimeSpan::zero() - min).ticks, kMax},
      {"-min", (-min).ticks, kMax},
      {"max += max", (TimeSpan(max) += max).ticks, kMax},
      {"date max + span", (DateTime::fromTicks(kMax) + second).ticks, kMax},
      {"now - date min", (DateTime::fromTicks(638'000'000'000'000'000) - DateTime::fromTicks(kMin)).ticks, kMax},
      {"date min - 1 s", (DateTime::fromTicks(kMin) - second).ticks, kMin},
      {"midnight of date min", DateTime::fromTicks(kMin).date().ticks, kMin},
      {"1e300 seconds", TimeSpan::fromSeconds(1e300).ticks, kMax},
      {"-1e300 ms", TimeSpan::fromMilliseconds(-1e300).ticks, kMin},
      {"NaN seconds", TimeSpan::fromSeconds(std::nan("")).ticks, 0},
      {"inside the range", (TimeSpan::fromTicks(kMax - 5) + TimeSpan::fromTicks(3)).ticks, kMax - 2},
  };
  for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.what;

  const CivilTime earliest = DateTime::fromTicks(kMin).civil();
  EXPECT_EQ(earliest.year, 1);
  EXPECT_EQ(earliest.month, 1);
  EXPECT_EQ(earliest.day, 1);
  EXPECT_EQ(earliest.hour, 0);
  // kMax ticks would be some 29,000 years, so the calendar stops at the last second of 9999, while
  // the tick count itself stays as it is.
  const CivilTime latest = DateTime::fromTicks(kMax).civil();
  EXPECT_EQ(latest.year, 9999);
  EXPECT_EQ(latest.month, 12);
  EXPECT_EQ(latest.day, 31);
  EXPECT_EQ(latest.second, 59);
  EXPECT_EQ(DateTime::fromTicks(kMin).toString(), "0001-01-01 00:00:00");
}

}  // namespace
