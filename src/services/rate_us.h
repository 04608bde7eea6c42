// RateUs: the rating prompt of a menu screen. Launches are counted once per process; the panel
// `rateUs` appears after `nLaunches` launches, or `nDays` days, or `nDaysIf` days together with
// `nLaunchesIf` launches since it last appeared (or since the first launch), until the player
// rates or declines ("noRate"). Main thread only.
#pragma once

#include <string>

#include "platform/date_time.h"
#include "platform/object.h"

namespace services {

class RateUs : public platform::Component {
 public:
  platform::Ref<platform::GameObject> rateUs;
  // Set by the screen layout.
  int nLaunches = 10;
  int nDays = 7;
  int nLaunchesIf = 4;
  int nDaysIf = 3;
  // True until the first start of the controller in this process.
  static inline bool launch = true;

  void start() override;
  void dump(platform::DumpLines& out) const override;

  // The panel's three buttons.
  void rateNow();
  void noThanks();
  void maybeLater();
  // The rating button of the settings screen: never prompt again, and open the store page.
  static void rateFromSettings();
  static void openStorePage();

  // The reference date kept as two signed 32-bit halves; 0 when there is none yet.
  static platform::DateTime referenceDate();
  static void storeReferenceDate(platform::DateTime date);

 private:
  void hidePanel();
  void showPanel(platform::DateTime now);
};

}  // namespace services
