// The menu screens' look, shared by "main", "settings", "playCpu" and "playFriend": the game
// screen's dark background, ivory tiles with wood ink for buttons, the toggle box and tick, and
// the dark-wood panel face for cards. A screen is a page 900 units wide that MenuFit shrinks
// to fit whatever the window leaves, so the same page serves tall phones and wide desktops.
#pragma once

#include <string>

#include "platform/layout.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "screens/common/menu_habits.h"
#include "screens/art/palette.h"

namespace screens::common {

inline constexpr float kPageWidth = 900;
inline constexpr platform::Color kBackground = platform::Color::rgba8(38, 44, 52);
inline constexpr platform::Color kLightText = screens::art::kTileFace;
inline constexpr platform::Color kDimText = platform::Color::rgba8(188, 178, 160);
inline constexpr float kButtonHeight = 120;
inline constexpr float kRowHeight = 96;
inline constexpr float kTextSize = 40;
inline constexpr float kTitleSize = 56;
inline constexpr platform::Color kShade = platform::Color::rgba8(0, 0, 0, 150);

// Scales its first child (the page, kPageWidth wide, as tall as its column wants) down until it
// fits inside this object, never up; `verticalAlign` 0 puts it at the top, 0.5 in the middle.
class MenuFit : public platform::LayoutGroup {
 public:
  float verticalAlign = 0.5f;
  void arrange(platform::GameObject& self) override;
  platform::Vec2 preferredSize(const platform::GameObject& self) const override;
  platform::Vec2 minSize(const platform::GameObject& self) const override;
  float scale() const { return scale_; }

 private:
  float scale_ = 1;
};

// Builds the pieces of a menu screen and collects its labels and buttons.
class MenuBuilder {
 public:
  MenuBuilder(screens::common::Labels& txs, screens::common::Buttons& bts) : txs_(txs), bts_(bts) {}

  // The canvas with the background, the fitting area and the page's column; returns the page.
  platform::GameObject& page(platform::Scene& scene, platform::GameObject*& canvasOut, float verticalAlign,
                             platform::VerticalLayoutGroup** columnOut = nullptr);
  // A label in a column, `height` units tall; localised by its own name when `localised`.
  platform::Label& text(platform::GameObject& parent, std::string name, float size, float height,
                        bool localised = true, platform::Color colour = kLightText);
  // An ivory button with a bold caption localised by `captionKey` (none when empty).
  platform::Button& button(platform::GameObject& parent, std::string name, const std::string& captionKey,
                           float height = kButtonHeight);
  // A square button with an arrow, pointing right or left.
  platform::Button& arrow(platform::GameObject& parent, std::string name, bool right);
  // A bold title, localised by its own name.
  platform::Label& title(platform::GameObject& parent, std::string name, float height = 100);
  // A column inside a column, for controls shown and hidden together.
  platform::GameObject& column(platform::GameObject& parent, std::string name, float spacing = 22);
  // A card over the whole screen, hidden: a shade that takes every touch and on it a dark-wood
  // card, as tall as its column wants, that shrinks to fit the window. Returns the object to
  // show; the card's column, for its contents, comes back in `cardOut`.
  platform::GameObject& card(platform::GameObject& parent, std::string name, platform::GameObject*& cardOut);
  // A row of a column: children side by side.
  platform::GameObject& row(platform::GameObject& parent, std::string name, float height, float spacing = 18);
  // A toggle row: the box, and the caption localised by `captionKey`.
  platform::Toggle& toggle(platform::GameObject& parent, std::string name, const std::string& captionKey,
                           platform::ToggleGroup* group = nullptr);
  // A decimal number field on an ivory face.
  platform::InputField& numberField(platform::GameObject& parent, std::string name, float width);
  // Empty room in a column or row.
  void space(platform::GameObject& parent, std::string name, float height, float width = -1);

 private:
  screens::common::Labels& txs_;
  screens::common::Buttons& bts_;
};

// The ivory button face with its pressed and disabled tints; `o` carries an Image.
void styleButton(platform::GameObject& o, platform::Button& b);

// Fixed size in a row or column: preferred and minimum both.
platform::LayoutElement& fixedSize(platform::GameObject& o, float width, float height);

}  // namespace screens::common
