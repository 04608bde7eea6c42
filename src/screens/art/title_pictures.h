// The three title images of the main menu: the game's name over the word for chess in the
// player's language, on a dark-wood plate with a knight above.
#pragma once

#include <string_view>

#include "platform/sprite.h"

namespace screens::art {

inline constexpr int kTitleWidth = 1024;
inline constexpr int kTitleHeight = 400;

// The layout's own title (English), and the Italian and German ones the menu switches to.
platform::Sprite imageTitle();
platform::Sprite imageTitleItalian();
platform::Sprite imageTitleDeutsch();
// The one the menu shows in a language (as Lang names it).
platform::Sprite titleFor(std::string_view language);

platform::ImageData drawTitle(std::string_view subtitle);

}  // namespace screens::art
