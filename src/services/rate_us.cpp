/*
 * Decides when a menu screen starts whether to show the rating panel, from a launch count and a
 * reference date kept in the preferences. start() counts the launch, fills in a missing date and
 * then tests the three limits. Showing the panel resets both values, so the next wait runs from
 * that moment. Rating or declining sets noRate, which keeps start() from prompting again.
 */
#include "services/rate_us.h"

#include <cstdint>
#include <limits>

#include "platform/log.h"
#include "services/analytics.h"
#include "services/build_settings.h"
#include "services/url_opener.h"
#include "settings/preference_keys.h"

namespace services {
namespace {

namespace key = settings::prefkey;

}  // namespace

platform::DateTime RateUs::referenceDate() {
  const auto upper = static_cast<uint32_t>(key::readInt(key::upperFirstLaunch));
  const auto lower = static_cast<uint32_t>(key::readInt(key::lowerFirstLaunch));
  // Both halves pass through uint32_t so that a negative lower half cannot spread its sign into
  // the upper one: upper 1 and lower -1 give 8589934591.
  return platform::DateTime::fromTicks(static_cast<int64_t>((static_cast<uint64_t>(upper) << 32) | lower));
}

void RateUs::storeReferenceDate(platform::DateTime date) {
  const auto bits = static_cast<uint64_t>(date.ticks);
  key::write(key::lowerFirstLaunch, static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(bits))));
  key::write(key::upperFirstLaunch, static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))));
}

void RateUs::start() {
  int launches = key::readInt(key::launches);
  // The count stops at the int limit: a stored count there is still "many launches".
  if (launch && launches < std::numeric_limits<int>::max()) {
    ++launches;
    key::write(key::launches, launches);
  }
  const platform::DateTime now = platform::clock::now();
  platform::DateTime reference = referenceDate();
  // No reference yet, or halves that form a date before the year 1: a new one from now.
  if (reference.ticks <= 0) {
    reference = now;
    storeReferenceDate(now);
  }
  // Fractions count: with the default limits, 6.9 days and 3 launches show nothing, while 3.0 days
  // and 4 launches pass the third test.
  const double elapsedDays = (now - reference).totalDays();
  if (!key::readBool(key::noRate)) {
    // Each test sees the values read above, whatever an earlier one reset.
    if (launches >= nLaunches) showPanel(now);
    // Several tests can pass in one start, as with 12 launches after 8 days; repeating the call
    // with the same `now` leaves the same state.
    if (elapsedDays >= nDays) showPanel(now);
    if (elapsedDays >= nDaysIf && launches >= nLaunchesIf) showPanel(now);
  }
  // Cleared even when noRate is set, so a later menu screen in this process does not count another
  // launch.
  launch = false;
}

void RateUs::showPanel(platform::DateTime now) {
  if (rateUs) rateUs->setActive(true);
  key::write(key::launches, 0);
  storeReferenceDate(now);
}

void RateUs::hidePanel() {
  if (rateUs) rateUs->setActive(false);
}

void RateUs::dump(platform::DumpLines& out) const {
  out.emplace_back("rateUs", rateUs && rateUs->activeSelf() ? "1" : "0");
  out.emplace_back("launches", std::to_string(key::readInt(key::launches)));
  out.emplace_back("noRate", std::to_string(key::readInt(key::noRate)));
}

void RateUs::rateNow() {
  Analytics::logRate("rate_now");
  hidePanel();
  key::write(key::noRate, true);
  openStorePage();
}

void RateUs::noThanks() {
  Analytics::logRate("no_thanks");
  hidePanel();
  key::write(key::noRate, true);
}

// Leaves noRate alone; showPanel() has already reset the count and the date, so the prompt returns
// after a full new wait.
void RateUs::maybeLater() {
  Analytics::logRate("maybe_later");
  hidePanel();
}

void RateUs::rateFromSettings() {
  Analytics::logRate("rate_now_direct");
  key::write(key::noRate, true);
  openStorePage();
}

void RateUs::openStorePage() { urlOpener().get().open(build_settings::storePage()); }

}  // namespace services
