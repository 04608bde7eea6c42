// Sound over AudioPlayer.
#include "services/sound.h"

#include "platform/runtime.h"
#include "services/audio_player.h"
#include "settings/features.h"

namespace services {

// Builds a fresh object on each call. It carries only Sound; playSound adds the AudioPlayer to the
// copy it makes.
std::shared_ptr<platform::GameObject> soundTemplate() {
  auto object = platform::GameObject::create("sound");
  object->addComponent<Sound>();
  return object;
}

void Sound::awake() {
  if (sound && sound != this) {
    // A duplicate leaves before it is kept across scenes, so `sound` still points to the first
    // instance.
    platform::destroy(&gameObject());
    return;
  }
  sound = this;
  if (auto* runtime = platform::Runtime::currentOrNull()) runtime->keepAcrossScenes(gameObject());
}

void Sound::start() {
  if (sound != this) return;
  for (const char* name : clipNames)
    if (!AudioPlayer::Load(name)) break;
}

void Sound::onDestroy() {
  // The check stops a dying duplicate from clearing the pointer to the live instance.
  if (sound == this) sound = nullptr;
}

void Sound::playSound(AudioClips audioClip) {
  if (!settings::features::audio) return;
  if (!sound) {
    auto* runtime = platform::Runtime::currentOrNull();
    // Without an open scene there is no root to hold the object, so nothing is created and a later
    // call tries again.
    if (!runtime || !runtime->scene()) return;
    platform::GameObject& object = platform::instantiate(soundTemplate, &runtime->scene()->root());
    object.addComponent<AudioPlayer>();
    return;
  }
  AudioPlayer::Play(0, nameOf(audioClip), 1.0f, false);
}

}  // namespace services
