// What every screen's controller does when its screen starts: its labels get the texts keyed by
// their own names, and each of its buttons plays the button sound when clicked.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace screens::common {

using Labels = std::vector<platform::Ref<platform::Label>>;
using Buttons = std::vector<platform::Ref<platform::Button>>;

// What a screen's controller does first when it starts: `localise` then `addClickSounds`.
void startHabits(const platform::Component& owner, const Labels& txs, const Buttons& bts);

void localise(const Labels& txs);
// The click sound on each button, for as long as `owner` lives.
void addClickSounds(const platform::Component& owner, const Buttons& bts);
void playClick();

}  // namespace screens::common
