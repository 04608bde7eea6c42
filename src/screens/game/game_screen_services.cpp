// The game screen's hooks filled with the device services: its ads controller, the reminder and
// the analytics calls.
#include "screens/game/game_screen_services.h"

#include <memory>
#include <utility>

#include "core/game_services.h"
#include "services/analytics.h"
#include "services/annunci.h"
#include "services/notifications.h"

namespace screens::game {
namespace {

using AdType = core::Annunci::adType;
using ServicesAdType = services::Annunci::adType;

// The two enumerations number the reasons alike (the ads controller's own numbering), so a cast
// converts between them.
static_assert(static_cast<int>(AdType::endNewGame) == static_cast<int>(ServicesAdType::endNewGame));
static_assert(static_cast<int>(AdType::endQuit) == static_cast<int>(ServicesAdType::endQuit));
static_assert(static_cast<int>(AdType::newGame) == static_cast<int>(ServicesAdType::newGame));

// The game screen's view of the services' Annunci component, which sits on the screen's object
// and ends with it. The screen owns this view; its handlers go with it.
class ScreenAnnunci final : public core::Annunci {
 public:
  explicit ScreenAnnunci(services::Annunci& ads) : ads_(ads) {}
  ~ScreenAnnunci() override {
    if (!ads_) return;
    ads_->HandleOnAdClosed = {};
    ads_->OnAdLoaded = {};
  }

  void attach(std::function<void()> HandleOnAdClosed, std::function<void()> OnAdLoaded) override {
    if (!ads_) return;
    ads_->HandleOnAdClosed = std::move(HandleOnAdClosed);
    ads_->OnAdLoaded = std::move(OnAdLoaded);
  }
  void loadAds(bool portrait, double delayTime) override {
    if (ads_) ads_->loadAds(portrait, delayTime);
  }
  void showInterstitial(AdType thisAdType) override {
    if (ads_) ads_->showInterstitial(static_cast<ServicesAdType>(thisAdType));
  }
  AdType lastAdType() const override {
    return ads_ ? static_cast<AdType>(ads_->lastAdType) : AdType::newGame;
  }
  void dump(platform::DumpLines& out) const override {
    if (ads_) ads_->dump(out);
  }

 private:
  platform::Ref<services::Annunci> ads_;
};

}  // namespace

void installGameScreenServices() {
  auto& hooks = core::gameServices();
  hooks.makeAnnunci = [](platform::GameObject& screen) -> std::unique_ptr<core::Annunci> {
    return std::make_unique<ScreenAnnunci>(screen.addComponent<services::Annunci>());
  };
  hooks.scheduleReminder = services::Notifications::setAlarmNotification;
  hooks.logStart = [](const core::ExtraFeatures& extraFeatures) { services::Analytics::logStart(extraFeatures); };
  hooks.logMatch = [](int result, const std::string& matchEndType, const core::ExtraFeatures& extraFeatures) {
    services::Analytics::logMatch(result, matchEndType, extraFeatures);
  };
  hooks.logAlteredFinish = services::Analytics::logAlteredFinish;
}

}  // namespace screens::game
