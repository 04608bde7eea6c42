#include "scenes/main_scene.h"

#include "platform/canvas.h"
#include "settings/lang.h"
#include "view/art/title_pictures.h"

namespace scenes {
namespace {

using platform::addChild;

platform::Sprite titleForLanguage(const std::string& language) {
  if (language == "italiano") return view::art::imageTitleItalian();
  if (language == "deutsch") return view::art::imageTitleDeutsch();
  return view::art::imageTitle();
}

}  // namespace

MainLayout buildMainLayout(platform::Scene& scene) {
  auto& camera = scene.createRoot("Main Camera");
  auto& canvasObject = scene.createRoot("Canvas");
  canvasObject.addComponent<platform::Canvas>();

  auto [backgroundObject, background] = addChild<platform::Image>(canvasObject, "background");
  backgroundObject.rect().stretchToParent();
  background.setColor(platform::Color::rgba8(38, 44, 52));

  auto [titleObject, title] = addChild<platform::Image>(canvasObject, "imageTitle");
  constexpr float width = 820;
  titleObject.rect().setSizeDelta({width, width * view::art::kTitleHeight / view::art::kTitleWidth});
  titleObject.rect().setAnchoredPosition({0, 360});
  title.setPreserveAspect(true);

  return {.mainCamera = camera, .canvas = canvasObject, .background = background, .imageTitle = title};
}

void MainScreen::start() {
  titleLanguage_ = settings::Lang::language();
  if (layout_.imageTitle) layout_.imageTitle->setSprite(titleForLanguage(titleLanguage_));
}

void MainScreen::dump(platform::DumpLines& out) const { out.emplace_back("title", titleLanguage_); }

void buildMain(platform::Scene& scene) {
  MainLayout layout = buildMainLayout(scene);
  auto& controller = layout.mainCamera->addComponent<MainScreen>(layout);
  scene.setController(controller);
}

}  // namespace scenes
