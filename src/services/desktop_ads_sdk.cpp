// The desktop ads SDK: there is no ad network, so nothing ever fills. A banner reports its
// failure from inside load(); an interstitial stays not ready and never shows.
#include <utility>

#include "platform/log.h"
#include "services/ads_sdk.h"

namespace services {
namespace {

constexpr const char* kNoFill = "No fill: there is no ad network on the desktop";

class DesktopBanner : public BannerAd {
 public:
  void setOnLoaded(std::function<void()>) override {}
  void setOnFailedToLoad(std::function<void(const std::string&)> handler) override { onFailed_ = std::move(handler); }
  void load(const AdRequest&) override {
    if (onFailed_) onFailed_(kNoFill);
  }

 private:
  std::function<void(const std::string&)> onFailed_;
};

class DesktopInterstitial : public InterstitialAd {
 public:
  void setOnClosed(std::function<void()>) override {}
  void load(const AdRequest&) override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};

class DesktopAdsSdk : public AdsSdk {
 public:
  void initialize(const std::string&) override {
    platform::log::info("Ads: no ad network on the desktop; banners and interstitials never fill");
  }
  std::unique_ptr<BannerAd> createBanner(const std::string&, const BannerLayout&) override {
    return std::make_unique<DesktopBanner>();
  }
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override {
    return std::make_unique<DesktopInterstitial>();
  }
  std::optional<int> navigationBarWidth() override { return std::nullopt; }
};

}  // namespace

std::shared_ptr<AdsSdk> makeDesktopAdsSdk() { return std::make_shared<DesktopAdsSdk>(); }

ServiceSlot<AdsSdk>& adsSdk() {
  static ServiceSlot<AdsSdk> slot(makeDesktopAdsSdk);
  return slot;
}

}  // namespace services
