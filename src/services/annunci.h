// Annunci: the ads controller of a game screen. A banner at the top, refreshed whenever a match
// is set up and retried 50 s after each failure; one interstitial, loaded 35 s after each banner
// task and shown between matches. Every request carries the consent answer as the "npa" extra.
// Lives and dies with the game screen. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "platform/object.h"
#include "services/ads_sdk.h"

namespace services {

class Annunci : public platform::Component {
 public:
  // Why an interstitial is shown.
  enum class adType : int { endNewGame = 0, endQuit = 1, newGame = 2 };

  // Runs when an interstitial closes, or at once when none could be shown.
  std::function<void()> HandleOnAdClosed;
  // Runs when a banner has loaded (the game screen's layout adjustment); may be empty.
  std::function<void()> OnAdLoaded;
  adType lastAdType = adType::endNewGame;
  std::unique_ptr<InterstitialAd> interstitial;  // created once per controller
  std::unique_ptr<BannerAd> bannerView;          // replaced by every banner load

  void start() override;
  void onDestroy() override;
  void dump(platform::DumpLines& out) const override;

  // Starts a banner task: after `delayTime` seconds (or 3 s on the 3D screen when 0) the banner
  // is replaced, and an interstitial is loaded 35 s later. `portrait` is true on the 2D screen.
  void loadAds(bool portrait, double delayTime);
  void loadInterstitial();
  // Shows the interstitial if it has loaded; otherwise HandleOnAdClosed runs at once.
  void showInterstitial(adType thisAdType);

  // The request for a banner or an interstitial: the test devices and "npa".
  static AdRequest adRequest();
  // Pixels to density-independent pixels (0 when the density is reported as 0).
  static int pixelToDp(float pixel, float dpi);
  // The banner for a slot `slotHeight` layout units high. Logs the navigation bar in landscape.
  static BannerLayout bannerLayout(bool portrait, float slotHeight, platform::Vec2 screenPixels, float dpi,
                                   std::optional<int> navigationBarWidth);

  static constexpr double kRetrySeconds = 50;
  static constexpr double kLandscapeDelaySeconds = 3;
  static constexpr double kInterstitialDelaySeconds = 35;

 private:
  platform::Task bannerTask(bool portrait, double delayTime);
  void replaceBanner(bool portrait);
  void ensureSdkInitialized();

  bool sdkInitialized_ = false;
  int bannerTasksRun_ = 0;
};

}  // namespace services
