/*
 * Builds the pieces of a dialog as child objects of the parent the caller passes in: a shade,
 * cards, wrapped texts and labelled buttons. Fixed pieces get a centre and a size through one
 * helper, while fills and labels stretch to their parent. Card and button sprites come from one
 * shared set, read while a piece is being built, so setFaces() changes only the pieces made after
 * it.
 */
#include "services/dialog_style.h"

namespace services::dialog_style {
namespace {

constexpr float kRimWidth = 6;

Faces& faces() {
  static Faces installed;
  return installed;
}

void place(platform::GameObject& object, platform::Vec2 centre, platform::Vec2 size) {
  object.rect().setAnchoredPosition(centre);
  object.rect().setSizeDelta(size);
}

}  // namespace

void setFaces(Faces f) { faces() = std::move(f); }

platform::GameObject& addShade(platform::GameObject& parent, std::string name) {
  auto [object, image] = platform::addChild<platform::Image>(parent, std::move(name));
  object.rect().stretchToParent();
  image.setColor(kShade);
  return object;
}

platform::GameObject& addCard(platform::GameObject& parent, std::string name, platform::Vec2 centre,
                              platform::Vec2 size) {
  auto [rimObject, rim] = platform::addChild<platform::Image>(parent, name + "Rim");
  place(rimObject, centre, size);
  rim.setColor(kRim);
  auto [card, face] = platform::addChild<platform::Image>(rimObject, std::move(name));
  card.rect().stretchToParent();
  // The card lies inside the rim object and is inset by 6 units on each side, so the rim shows as
  // a border. `size` is the outer size: 300 by 200 leaves a card of 288 by 188.
  card.rect().setOffsetMin({kRimWidth, kRimWidth});
  card.rect().setOffsetMax({-kRimWidth, -kRimWidth});
  face.setColor(kCard);
  if (faces().card) {
    // The face carries its own rim.
    rim.setSprite(faces().card);
    rim.setColor(platform::Color::white());
    // The plain fill would cover the sprite on the rim behind it, so it becomes transparent; the
    // object itself stays as the parent of the caller's content.
    face.setColor(platform::Color::white().withAlpha(0));
  }
  return card;
}

platform::Label& addText(platform::GameObject& parent, std::string name, platform::Vec2 centre, platform::Vec2 size,
                         float fontSize, platform::Color color, bool bold) {
  auto [object, label] = platform::addChild<platform::Label>(parent, std::move(name));
  place(object, centre, size);
  label.setFontSize(fontSize);
  label.setColor(color);
  label.setBold(bold);
  label.setWrap(true);
  return label;
}

TextButton addButton(platform::GameObject& parent, std::string name, std::string labelName, platform::Vec2 centre,
                     platform::Vec2 size, ButtonKind kind) {
  auto [object, face, button] = platform::addChild<platform::Image, platform::Button>(parent, std::move(name));
  place(object, centre, size);
  const bool main = kind == ButtonKind::main;
  face.setColor(main ? kButtonFace : kQuietButtonFace);
  if (faces().button) {
    face.setSprite(faces().button);
    // A quiet button keeps its darker colour over the same sprite, which still tells the two kinds
    // apart.
    if (main) face.setColor(platform::Color::white());
  }
  auto [labelObject, label] = platform::addChild<platform::Label>(object, std::move(labelName));
  labelObject.rect().stretchToParent();
  labelObject.rect().setOffsetMin({16, 0});
  labelObject.rect().setOffsetMax({-16, 0});
  label.setFontSize(34);
  label.setBestFit(true, 20);
  label.setColor(main ? kButtonText : kTitle);
  label.setBold(main);
  // The result holds references, so it must not be used after the button object is gone.
  return {button, label};
}

}  // namespace services::dialog_style
