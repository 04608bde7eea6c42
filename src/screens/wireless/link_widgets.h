// Small builders for the two-computer screens: a label, a button with its caption, a check box.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/widgets.h"

namespace screens::wireless {

platform::Label& addLabel(platform::GameObject& parent, const std::string& name, platform::Vec2 centre,
                          platform::Vec2 size, float fontSize = 44);
// The caption is a child label named `captionName` (its lang key, when it has one).
platform::Button& addButton(platform::GameObject& parent, const std::string& name, const std::string& captionName,
                            platform::Vec2 centre, platform::Vec2 size = {560, 120});
platform::Toggle& addToggle(platform::GameObject& parent, const std::string& name, const std::string& captionName,
                            platform::Vec2 centre);
// A full-screen dimmed panel with a box in the middle, hidden.
platform::GameObject& addNotice(platform::GameObject& parent, const std::string& name);

}  // namespace screens::wireless
