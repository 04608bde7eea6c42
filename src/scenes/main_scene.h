// The first screen "main": its layout, built in one call and handed to its controllers as typed
// references, and the controller. For now the screen shows the title picture in the player's
// language, the consent controller with its warning, and the rating prompt; the menu buttons
// join the layout as the screens behind them are built.
#pragma once

#include <vector>

#include "platform/layout.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "services/consent.h"
#include "services/rate_us.h"

namespace scenes {

// What the builder makes and the controllers work on (they never look objects up).
struct MainLayout {
  platform::Ref<platform::GameObject> mainCamera;  // "Main Camera": the controllers sit on it
  platform::Ref<platform::GameObject> canvas;
  platform::Ref<platform::Image> background;
  platform::Ref<platform::Image> imageTitle;
  // Shown while ads are not personalised; topSpace makes room for it above the content.
  platform::Ref<platform::GameObject> warning;
  platform::Ref<platform::LayoutElement> topSpace;
  // The rating prompt and its buttons, named after their handlers.
  platform::Ref<platform::GameObject> rateUs;
  platform::Ref<platform::Button> rateNow, noThanks, maybeLater;
  // Labels localised by their own names when the screen starts.
  std::vector<platform::Ref<platform::Label>> Txs;
};

// Lays the screen out under `scene`; sets no pictures or texts that depend on settings.
MainLayout buildMainLayout(platform::Scene& scene);

// The controller: the title in the player's language and the labels when the screen opens;
// its dump reports the consent and rating state too.
class MainScreen : public platform::Component {
 public:
  MainScreen(MainLayout layout, services::Consent& consent, services::RateUs& rateUs)
      : layout_(std::move(layout)), consent_(consent), rateUs_(rateUs) {}
  void start() override;
  // title: the language block whose title picture is shown; then the consent and rating lines.
  void dump(platform::DumpLines& out) const override;

 private:
  MainLayout layout_;
  platform::Ref<services::Consent> consent_;
  platform::Ref<services::RateUs> rateUs_;
  std::string titleLanguage_;
};

// The registered builder: the layout and its controllers.
void buildMain(platform::Scene& scene);

}  // namespace scenes
