// The mobile-ads SDK as the ads controller sees it: banners of a custom size, interstitials, and
// requests with test devices and string extras. Events come back on the main thread, possibly
// from inside the call that caused them. The desktop SDK never fills.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/service_slot.h"

namespace services {

struct AdRequest {
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> extras;
};

struct BannerLayout {
  enum class Placement { atOrigin, dockedTop };
  int widthDp = 0;
  int heightDp = 0;
  Placement placement = Placement::atOrigin;
};

// A banner on screen. Destroying the object takes it off the screen; no event follows.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void setOnLoaded(std::function<void()> handler) = 0;
  virtual void setOnFailedToLoad(std::function<void(const std::string& error)> handler) = 0;
  virtual void load(const AdRequest& request) = 0;
};

// A full-screen ad. Destroying the object releases it; no event follows.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void setOnClosed(std::function<void()> handler) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void initialize(const std::string& appId) = 0;
  // May throw; the caller logs the message and goes on.
  virtual std::unique_ptr<BannerAd> createBanner(const std::string& unitId, const BannerLayout& layout) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  // The system's navigation-bar width in pixels, which a landscape banner leaves free; none
  // where the system has no such dimension.
  virtual std::optional<int> navigationBarWidth() = 0;
};

// The SDK in use (the desktop one unless a test installed another).
ServiceSlot<AdsSdk>& adsSdk();

// The desktop: no ad network. Banners fail at once, interstitials never become ready.
std::shared_ptr<AdsSdk> makeDesktopAdsSdk();

}  // namespace services
