// The settings a test match starts from: white first and the player's, two people at the board,
// level 1 and no reply delay, so that nothing waits but what the test asks for.
#pragma once

#include "settings/features.h"

namespace testing_support {

inline void resetMatchFeatures() {
  using settings::features;
  features::resetToInitialValues();
  features::minTime = 0;
  features::maxTime = 0;
  features::level = 1;
  features::whiteFirst = true;
  features::userColor = true;
  features::cpuColor = false;
  features::isCpuPlaying = false;
}

}  // namespace testing_support
