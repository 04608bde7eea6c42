// Sound: the game's two clips, loaded once by the persistent sound object and played when the
// sound setting is on. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/object.h"

namespace services {

class Sound : public platform::Cloneable<Sound> {
 public:
  // The names are also the clip names.
  enum class AudioClips : int { button = 0, pawnDown = 1 };
  static constexpr std::array<const char*, 2> clipNames{"button", "pawnDown"};
  static const char* nameOf(AudioClips clip) { return clipNames[static_cast<size_t>(clip)]; }

  // The single live instance, or none.
  static inline Sound* sound = nullptr;

  // A second Sound destroys its object; the first stays across scenes.
  void awake() override;
  // Loads every clip in order, up to the first that is missing.
  void start() override;
  void onDestroy() override;

  // Plays a clip on channel 0 when the sound setting is on. The first call creates the sound
  // object and plays nothing.
  static void playSound(AudioClips audioClip);
};

// The "sound" template: an object carrying the Sound component.
std::shared_ptr<platform::GameObject> soundTemplate();

}  // namespace services
