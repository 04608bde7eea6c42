// A scripted ads SDK: records every banner, interstitial and request, and lets the test say when
// a banner loads or fails and when an interstitial has loaded or closed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads_sdk.h"

namespace testing_support {

// Stands in for the ads SDK and splits each ad in two: the object handed to the caller, and a
// shared state record kept in the fake's lists. The ad writes requests, handlers and its own
// destruction into the record, and the test reads it or calls fail(), loaded() or close() to play
// the SDK's part. Because the record is shared, it can still be inspected after the caller has
// dropped the ad. The script flags are copied when an ad is created, so they must be set before
// that.
class FakeAdsSdk : public services::AdsSdk {
 public:
  struct BannerState {
    std::string unitId;
    services::BannerLayout layout;
    std::vector<services::AdRequest> requests;
    // Empty until the ad's owner installs a handler; firing an event without one does nothing.
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailed;
    bool destroyed = false;
    void fail() { if (onFailed) onFailed("no fill"); }
    void loaded() { if (onLoaded) onLoaded(); }
  };
  struct InterstitialState {
    std::string unitId;
    std::vector<services::AdRequest> requests;
    std::function<void()> onClosed;
    // Set by load() when filling is on, otherwise by the test itself. Neither show() nor close()
    // clears it, so a test that needs an ad to be used up resets it.
    bool loaded = false;
    int shown = 0;
    bool destroyed = false;
    void close() { if (onClosed) onClosed(); }
  };

  // Script: banners fail from inside load(), as the desktop SDK does.
  bool failBannersAtOnce = false;
  // Script: interstitials are ready as soon as they are loaded.
  bool fillInterstitials = false;
  // Empty means that no navigation bar width is reported, which differs from a width of 0.
  std::optional<int> navigationBar;

  std::vector<std::string> initializedWith;
  // Kept in order of creation and not shortened when an ad is destroyed, so an index keeps
  // pointing at the same ad.
  std::vector<std::shared_ptr<BannerState>> banners;
  std::vector<std::shared_ptr<InterstitialState>> interstitials;

  void initialize(const std::string& appId) override { initializedWith.push_back(appId); }
  std::unique_ptr<services::BannerAd> createBanner(const std::string& unitId,
                                                   const services::BannerLayout& layout) override {
    auto state = std::make_shared<BannerState>();
    state->unitId = unitId;
    state->layout = layout;
    banners.push_back(state);
    return std::make_unique<Banner>(state, failBannersAtOnce);
  }
  std::unique_ptr<services::InterstitialAd> createInterstitial(const std::string& unitId) override {
    auto state = std::make_shared<InterstitialState>();
    state->unitId = unitId;
    interstitials.push_back(state);
    return std::make_unique<Interstitial>(state, fillInterstitials);
  }
  std::optional<int> navigationBarWidth() override { return navigationBar; }

  // Counts records whose ad object still exists: with three banners created and one destroyed, the
  // answer is 2.
  size_t liveBanners() const {
    size_t n = 0;
    for (auto& b : banners) n += b->destroyed ? 0 : 1;
    return n;
  }

 private:
  class Banner : public services::BannerAd {
   public:
    Banner(std::shared_ptr<BannerState> s, bool failAtOnce) : s_(std::move(s)), failAtOnce_(failAtOnce) {}
    // Marks the shared record, which the fake's list still holds after the ad is gone.
    ~Banner() override { s_->destroyed = true; }
    void setOnLoaded(std::function<void()> h) override { s_->onLoaded = std::move(h); }
    void setOnFailedToLoad(std::function<void(const std::string&)> h) override { s_->onFailed = std::move(h); }
    void load(const services::AdRequest& r) override {
      s_->requests.push_back(r);
      // The failure handler runs before load() returns, so it has to be installed earlier. The
      // request is recorded first, and a handler that looks at the record already finds it.
      if (failAtOnce_) s_->fail();
    }

   private:
    std::shared_ptr<BannerState> s_;
    bool failAtOnce_;
  };
  class Interstitial : public services::InterstitialAd {
   public:
    Interstitial(std::shared_ptr<InterstitialState> s, bool fill) : s_(std::move(s)), fill_(fill) {}
    ~Interstitial() override { s_->destroyed = true; }
    void setOnClosed(std::function<void()> h) override { s_->onClosed = std::move(h); }
    void load(const services::AdRequest& r) override {
      s_->requests.push_back(r);
      if (fill_) s_->loaded = true;
    }
    bool isLoaded() const override { return s_->loaded; }
    // Counts each call without looking at the loaded flag, so a test can notice a show that came
    // too early.
    void show() override { ++s_->shown; }

   private:
    std::shared_ptr<InterstitialState> s_;
    bool fill_;
  };
};

}  // namespace testing_support
