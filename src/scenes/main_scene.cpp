// The first screen: for now the title over the board colours; the menu buttons join it as the
// screens behind them are built.
#include "scenes/main_scene.h"

#include "platform/canvas.h"
#include "platform/widgets.h"

namespace scenes {
namespace {

platform::GameObject& addLabel(platform::GameObject& parent, const char* name, const char* text, float size,
                               float y) {
  auto& o = platform::instantiate([name] { return platform::GameObject::create(name); }, &parent);
  o.rect().setAnchors({0, 0.5f}, {1, 0.5f});
  o.rect().setSizeDelta({0, size * 1.6f});
  o.rect().setAnchoredPosition({0, y});
  auto& label = o.addComponent<platform::Label>();
  label.setText(text);
  label.setFontSize(size);
  label.setColor(platform::Color::rgba8(238, 232, 220));
  return o;
}

}  // namespace

void buildMain(platform::Scene& scene) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  auto& background = platform::instantiate([] { return platform::GameObject::create("background"); }, &canvas);
  background.rect().stretchToParent();
  background.addComponent<platform::Image>().setColor(platform::Color::rgba8(38, 44, 52));
  addLabel(canvas, "imageTitle", "Quorvath", 120, 120);
}

}  // namespace scenes
