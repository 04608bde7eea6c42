/*
 * Fills a screen's labels with their texts and makes its buttons click, with startHabits doing
 * both in that order.
 */
#include "screens/common/menu_habits.h"

#include "services/sound.h"
#include "settings/lang.h"

namespace screens::common {

void localise(const Labels& txs) {
  // fillLabels takes plain pointers, so the references are unwrapped, in order, into a list that
  // lasts for this call.
  std::vector<platform::Label*> labels;
  labels.reserve(txs.size());
  for (const auto& label : txs) labels.push_back(label.get());
  ::settings::Lang::fillLabels(labels);
}

void startHabits(const platform::Component& owner, const Labels& txs, const Buttons& bts) {
  localise(txs);
  addClickSounds(owner, bts);
}

void playClick() { services::Sound::playSound(services::Sound::AudioClips::button); }

void addClickSounds(const platform::Component& owner, const Buttons& bts) {
  for (const auto& button : bts)
    if (button) button->addListener(owner, [] { playClick(); });
}

}  // namespace screens::common
