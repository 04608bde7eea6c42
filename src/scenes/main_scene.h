// The first screen "main": its layout, built in one call and handed to its controller as typed
// references, and the controller. For now the screen shows the title picture in the player's
// language; the menu buttons join the layout as the screens behind them are built.
#pragma once

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace scenes {

// What the builder makes and the controller works on (the controller never looks objects up).
struct MainLayout {
  platform::Ref<platform::GameObject> mainCamera;  // "Main Camera": the controller sits on it
  platform::Ref<platform::GameObject> canvas;
  platform::Ref<platform::Image> background;
  platform::Ref<platform::Image> imageTitle;
};

// Lays the screen out under `scene`; sets no pictures that depend on settings.
MainLayout buildMainLayout(platform::Scene& scene);

// The controller: shows the title in the player's language when the screen opens.
class MainScreen : public platform::Component {
 public:
  explicit MainScreen(MainLayout layout) : layout_(std::move(layout)) {}
  void start() override;
  // title: the language block whose title picture is shown.
  void dump(platform::DumpLines& out) const override;

 private:
  MainLayout layout_;
  std::string titleLanguage_;
};

// The registered builder: the layout and its controller.
void buildMain(platform::Scene& scene);

}  // namespace scenes
