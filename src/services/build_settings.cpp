/*
 * Turns the build's macros into strings, created on first use and returned by reference.
 */
#include "services/build_settings.h"

namespace services::build_settings {

const AdNetwork& adNetwork() {
  // The values fill AdNetwork by position, so their order must match its fields.
  static const AdNetwork network{QUORVATH_AD_APP_ID,
                                 QUORVATH_AD_BANNER_UNIT,
                                 QUORVATH_AD_INTERSTITIAL_UNIT,
                                 QUORVATH_AD_PUBLISHER_ID,
                                 {QUORVATH_AD_TEST_DEVICE_1, QUORVATH_AD_TEST_DEVICE_2}};
  return network;
}

const std::string& storePage() {
  static const std::string page = QUORVATH_STORE_PAGE;
  return page;
}

}  // namespace services::build_settings
