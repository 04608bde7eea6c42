// Civil-date arithmetic and the replaceable local clock.
#include "platform/date_time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d) {
  // Howard Hinnant's algorithm, shifted so that day 0 is 0001-01-01.
  y -= m <= 2;
  // Years run from March here, so a leap day falls at the year's end. An era is 400 years; the 399
  // makes the division round down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 0, 1 April gives (153 + 2) / 5 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days separate 0000-03-01 from 1970-01-01. For 0001-01-01, y is 0 and doe 306, so the
  // result is 306 - 719468 + 719162 = 0.
  const int64_t daysFromEpoch1970 = era * 146097 + doe - 719468;
  return daysFromEpoch1970 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

// The inverse of daysFromCivil. Day 0 gives z = 306, yoe = 0, mp = 10, and so day 1, month 1; the
// final (m <= 2) moves January and February back to the next calendar year, here 1.
void civilFromDays(int64_t days, int& y, int& m, int& d) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first keeps yoe within 0 to 399, even on the last day of an era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The last tick of 9999-12-31, the latest date-time a calendar text is written for.
constexpr int64_t kLatestTicks = 3'155'378'975'999'999'999;

// Guards customSource, which setSource may replace while another thread is in now().
std::mutex sourceMutex;
std::function<DateTime()> customSource;

}  // namespace

DateTime DateTime::fromCivil(const CivilTime& c) {
  // The time fields are added up without a range check, so hour 24 gives the next midnight.
  int64_t days = daysFromCivil(c.year, c.month, c.day);
  return DateTime{days * kTicksPerDay + c.hour * kTicksPerHour + c.minute * kTicksPerMinute +
                  c.second * kTicksPerSecond + c.millisecond * kTicksPerMillisecond};
}

CivilTime DateTime::civil() const {
  CivilTime c;
  // Keeps the year within four digits and the remainder below non-negative; a negative count shows
  // as 0001-01-01 00:00:00.
  const int64_t shown = std::clamp<int64_t>(ticks, 0, kLatestTicks);
  int64_t days = shown / kTicksPerDay;
  int64_t rest = shown - days * kTicksPerDay;
  civilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / kTicksPerHour);
  c.minute = static_cast<int>(rest / kTicksPerMinute % 60);
  c.second = static_cast<int>(rest / kTicksPerSecond % 60);
  c.millisecond = static_cast<int>(rest / kTicksPerMillisecond % 1000);
  return c;
}

int DateTime::dayOfWeek() const {
  int64_t days = date().ticks / kTicksPerDay;  // 0001-01-01 was a Monday
  // Day 0 gives 1, Monday. The second + 7 is for dates before year 1, as % keeps the sign: day -3
  // gives (-2 + 7) % 7 = 5, Friday.
  return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

std::string DateTime::toString() const {
  CivilTime c = civil();
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return buffer;
}

namespace clock {

DateTime systemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The part of the second that time_t drops, in 100 ns ticks: 0.25 s is 250,000,000 ns, or
  // 2,500,000 ticks.
  int64_t fraction = duration_cast<nanoseconds>(now - system_clock::from_time_t(seconds)).count() / 100;
  CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
  return DateTime{DateTime::fromCivil(c).ticks + fraction};
}

DateTime now() {
  std::function<DateTime()> source;
  {
    // The source is copied under the lock and called after its release, so a source that itself
    // calls now() or setSource() does not deadlock.
    std::lock_guard lock(sourceMutex);
    source = customSource;
  }
  return source ? source() : systemNow();
}

void setSource(std::function<DateTime()> source) {
  std::lock_guard lock(sourceMutex);
  customSource = std::move(source);
}

}  // namespace clock
}  // namespace platform
