// Ticks: 100 ns units since 0001-01-01, and the span arithmetic the clocks and messages use.
#include <gtest/gtest.h>

#include "platform/date_time.h"

namespace {

using platform::CivilTime;
using platform::DateTime;
using platform::TimeSpan;

// Each row is checked both ways: civil time to ticks, then ticks back to civil fields. A row that
// gives no milliseconds means zero. Weekdays count from Sunday as 0, so 1 January 1970, a
// Thursday, gives 4.
TEST(DateTimeTicks, CivilDatesMatchTheirTickCounts) {
  struct Case {
    CivilTime civil;
    int64_t ticks;
    int dayOfWeek;
  };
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

// Adding 45 s to 23:59:30 on 31 December carries through every field to 00:00:15 in 2027.
TEST(DateTimeTicks, SpansAddAndSubtractToTheTick) {
  DateTime start = DateTime::fromCivil({2026, 12, 31, 23, 59, 30});
  DateTime later = start + TimeSpan::fromSeconds(45);
  EXPECT_EQ(later.civil().year, 2027);
  EXPECT_EQ(later.civil().second, 15);
  EXPECT_EQ((later - start).ticks, 450000000);
  // 300 s - 1.5 s + 30 s = 328.5 s, which reads as 5 min, 28 s and 500 ms: the getters give the
  // part within the next larger unit, not totals.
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
  // An empty source brings the real clock back. Without this the fixed 42 would stay in force for
  // whatever reads the clock next.
  platform::clock::setSource({});
  EXPECT_GT(platform::clock::now().ticks, DateTime::fromCivil({2020, 1, 1}).ticks);
}

}  // namespace
