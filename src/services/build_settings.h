// Values fixed when the game is built (CMake cache variables): the ad network's identifiers and
// the store page. They are never written in the code.
#pragma once

#include <array>
#include <string>

namespace services::build_settings {

struct AdNetwork {
  std::string appId;             // publisher number~app number
  std::string bannerUnit;        // publisher number/unit number
  std::string interstitialUnit;  // publisher number/unit number
  std::string publisherId;       // the publisher number with its network prefix, for the consent service
  std::array<std::string, 2> testDevices;  // added to every ad request
};

const AdNetwork& adNetwork();
// The page the rating prompt opens.
const std::string& storePage();

}  // namespace services::build_settings
