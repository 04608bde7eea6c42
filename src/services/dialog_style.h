// The look of the game's own dialogs (the consent form, the rating prompt): a shade over the
// screen, a dark-wood card with a light rim, ivory text and ivory buttons. Labels are named after
// their localisation keys; the caller fills their texts.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/widgets.h"

namespace services::dialog_style {

inline constexpr platform::Color kShade = platform::Color::rgba8(0, 0, 0, 150);
inline constexpr platform::Color kRim = platform::Color::rgba8(201, 162, 104);
inline constexpr platform::Color kCard = platform::Color::rgba8(58, 40, 28);
inline constexpr platform::Color kTitle = platform::Color::rgba8(244, 232, 208);
inline constexpr platform::Color kText = platform::Color::rgba8(226, 214, 190);
inline constexpr platform::Color kLink = platform::Color::rgba8(232, 196, 120);
inline constexpr platform::Color kButtonFace = platform::Color::rgba8(236, 224, 198);
inline constexpr platform::Color kButtonText = platform::Color::rgba8(46, 32, 22);
inline constexpr platform::Color kQuietButtonFace = platform::Color::rgba8(112, 84, 58);

// The faces of the cards and buttons: the menus' rounded ones once the screens have installed
// them, plain colours until then.
struct Faces {
  platform::Sprite card, button;
};
void setFaces(Faces faces);

// A full-screen shade that takes every touch, so that the screen behind cannot be pressed.
platform::GameObject& addShade(platform::GameObject& parent, std::string name);
// A card centred at `centre` (layout units from the parent's centre); children go under it.
platform::GameObject& addCard(platform::GameObject& parent, std::string name, platform::Vec2 centre,
                              platform::Vec2 size);
platform::Label& addText(platform::GameObject& parent, std::string name, platform::Vec2 centre, platform::Vec2 size,
                         float fontSize, platform::Color color = kText, bool bold = false);

enum class ButtonKind { main, quiet };
struct TextButton {
  platform::Button& button;
  platform::Label& label;
};
// A button named `name` whose text is its child label `labelName`.
TextButton addButton(platform::GameObject& parent, std::string name, std::string labelName, platform::Vec2 centre,
                     platform::Vec2 size, ButtonKind kind = ButtonKind::main);

}  // namespace services::dialog_style
