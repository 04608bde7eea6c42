// The first screen: for now the title picture in the player's language; the menu buttons join it
// as the screens behind them are built.
#include "scenes/main_scene.h"

#include "platform/canvas.h"
#include "platform/widgets.h"
#include "settings/lang.h"
#include "view/art/title_pictures.h"

namespace scenes {
namespace {

platform::Sprite titleForLanguage(const std::string& language) {
  if (language == "italiano") return view::art::imageTitleItalian();
  if (language == "deutsch") return view::art::imageTitleDeutsch();
  return view::art::imageTitle();
}

void addTitle(platform::GameObject& canvas) {
  auto& o = platform::instantiate([] { return platform::GameObject::create("imageTitle"); }, &canvas);
  constexpr float width = 820;
  o.rect().setSizeDelta({width, width * view::art::kTitleHeight / view::art::kTitleWidth});
  o.rect().setAnchoredPosition({0, 360});
  auto& image = o.addComponent<platform::Image>();
  image.setSprite(titleForLanguage(settings::Lang::language()));
  image.setPreserveAspect(true);
}

}  // namespace

void buildMain(platform::Scene& scene) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  auto& background = platform::instantiate([] { return platform::GameObject::create("background"); }, &canvas);
  background.rect().stretchToParent();
  background.addComponent<platform::Image>().setColor(platform::Color::rgba8(38, 44, 52));
  addTitle(canvas);
}

}  // namespace scenes
