/*
 * Runs the ads of one game screen as a repeating cycle. loadAds starts a task that waits, replaces
 * the banner, creates the interstitial if there is none and schedules its loading; a failed banner
 * calls loadAds again with the retry delay. showInterstitial ends in HandleOnAdClosed whether or
 * not an ad appears, so the game can continue from that one callback. The SDK's callbacks hold
 * weak references, because they may arrive after the component is gone.
 */
#include "services/annunci.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "services/build_settings.h"
#include "settings/features.h"

namespace services {
namespace {

// The rectangle the screen layout reserves for the banner, in layout units; none without a slot.
std::optional<float> bannerSlotHeight(platform::Component& self) {
  platform::Scene* scene = self.gameObject().scene();
  if (!scene) return std::nullopt;
  auto slots = scene->findWithTag("ads");
  if (slots.empty()) return std::nullopt;
  // Called from a screen's start-up, the layout may not have run yet.
  platform::Runtime::current().ensureLayout();
  return slots.front()->rect().height();
}

}  // namespace

void Annunci::start() { ensureSdkInitialized(); }

// Called from start() and again before a banner is made, so the order of the two does not matter.
// The flag is set before the SDK call, so a nested call would not initialise twice.
void Annunci::ensureSdkInitialized() {
  if (sdkInitialized_) return;
  sdkInitialized_ = true;
  adsSdk().get().initialize(build_settings::adNetwork().appId);
}

void Annunci::onDestroy() {
  bannerView.reset();
  interstitial.reset();
}

void Annunci::dump(platform::DumpLines& out) const {
  out.emplace_back("bannerTasks", std::to_string(bannerTasksRun_));
  out.emplace_back("banner", bannerView ? "1" : "0");
  out.emplace_back("interstitialLoaded", interstitial && interstitial->isLoaded() ? "1" : "0");
  out.emplace_back("lastAdType", std::to_string(static_cast<int>(lastAdType)));
}

AdRequest Annunci::adRequest() {
  const auto& network = build_settings::adNetwork();
  AdRequest request;
  request.testDevices.assign(network.testDevices.begin(), network.testDevices.end());
  // The consent status is read for each request, so a changed answer takes effect from the next
  // one. Any status other than NON_PERSONALIZED sends "0".
  const bool nonPersonalized = settings::features::consentStatus() == settings::ConsentStatus::NON_PERSONALIZED;
  request.extras["npa"] = nonPersonalized ? "1" : "0";
  return request;
}

// At 160 dpi one dp is one pixel. 1080 pixels at 480 dpi give 1080 / 3 = 360 dp; fractions are
// rounded down.
int Annunci::pixelToDp(float pixel, float dpi) {
  if (dpi == 0) return 0;
  return static_cast<int>(std::floor(pixel / (dpi / 160.0f)));
}

BannerLayout Annunci::bannerLayout(bool portrait, float slotHeight, platform::Vec2 screenPixels, float dpi,
                                   std::optional<int> navigationBarWidth) {
  // The layout counts 900 units across the screen's width in portrait and its height in landscape.
  // A 150-unit slot on a 1080-pixel-wide portrait screen at 480 dpi is 150 * 1080 / 900 = 180
  // pixels, hence 60 dp.
  constexpr float units = 900;
  if (portrait)
    return {pixelToDp(screenPixels.x, dpi), pixelToDp(slotHeight * screenPixels.x / units, dpi),
            BannerLayout::Placement::atOrigin};
  int navBar = 0;
  if (navigationBarWidth && *navigationBarWidth > 0) {
    navBar = *navigationBarWidth;
    platform::log::info("navBarHeight: " + std::to_string(navBar));
  } else {
    platform::log::info("navBarHeight: not available");
  }
  return {pixelToDp(screenPixels.x - static_cast<float>(navBar), dpi),
          pixelToDp(slotHeight * screenPixels.y / units, dpi), BannerLayout::Placement::dockedTop};
}

void Annunci::loadAds(bool portrait, double delayTime) { startTask(bannerTask(portrait, delayTime)); }

platform::Task Annunci::bannerTask(bool portrait, double delayTime) {
  // A positive delay applies to both orientations and replaces the 3 s landscape wait; portrait
  // with 0 goes straight on.
  if (delayTime > 0)
    co_await platform::waitSeconds(delayTime);
  else if (!portrait)
    co_await platform::waitSeconds(kLandscapeDelaySeconds);
  ++bannerTasksRun_;
  // Dropped before the replacement is tried, so the old banner goes even if there is no slot or
  // creation throws.
  bannerView.reset();
  replaceBanner(portrait);
  // replaceBanner has initialised the SDK by now, even when it returned early for want of a slot.
  if (!interstitial) {
    interstitial = adsSdk().get().createInterstitial(build_settings::adNetwork().interstitialUnit);
    // The handler is looked up when the ad closes, so the game screen may install it later.
    interstitial->setOnClosed([self = platform::Ref<Annunci>(*this)] {
      if (self && self->HandleOnAdClosed) self->HandleOnAdClosed();
    });
  }
  // Restarts the countdown, so tasks close together cause one load. With tasks running at 0 s and
  // 20 s, the interstitial loads at 55 s.
  cancelAllInvokes();
  invoke("loadInterstitial", kInterstitialDelaySeconds, [this] { loadInterstitial(); });
}

void Annunci::replaceBanner(bool portrait) {
  ensureSdkInitialized();
  auto slotHeight = bannerSlotHeight(*this);
  if (!slotHeight) {
    platform::log::error("No banner slot tagged \"ads\" on this screen; no banner");
    return;
  }
  const BannerLayout layout = bannerLayout(portrait, *slotHeight, platform::screen::size(), platform::screen::dpi(),
                                           portrait ? std::nullopt : adsSdk().get().navigationBarWidth());
  try {
    bannerView = adsSdk().get().createBanner(build_settings::adNetwork().bannerUnit, layout);
    // The SDK may answer from inside load(); the handlers hold a weak reference so that a late
    // answer after the screen closed does nothing.
    auto self = platform::Ref<Annunci>(*this);
    // The handler is attached only if OnAdLoaded is set at this moment, so it must be assigned
    // before the task gets here.
    if (OnAdLoaded)
      bannerView->setOnLoaded([self] {
        if (self && self->OnAdLoaded) self->OnAdLoaded();
      });
    // The retry delay is positive, so the new task waits before it resets bannerView; the banner
    // is not destroyed inside its own callback.
    bannerView->setOnFailedToLoad([self, portrait](const std::string&) {
      if (self) self->loadAds(portrait, kRetrySeconds);
    });
    bannerView->load(adRequest());
  } catch (const std::exception& e) {
    platform::log::error(e.what());
  }
}

void Annunci::loadInterstitial() {
  if (interstitial) interstitial->load(adRequest());
}

void Annunci::showInterstitial(adType thisAdType) {
  // Recorded before either path, so HandleOnAdClosed can read why the ad was requested.
  lastAdType = thisAdType;
  if (!interstitial || !interstitial->isLoaded()) {
    if (HandleOnAdClosed) HandleOnAdClosed();
    return;
  }
  bannerView.reset();
  interstitial->show();
}

}  // namespace services
