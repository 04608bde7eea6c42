// AudioPlayer: plays short clips on numbered channels through the device's sound pool, and
// counts down each channel's seconds left in frame time so that IsPlaying can answer.
// Main thread only.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/sound_pool.h"

namespace services {

struct AudioPlayerData {
  int id = 0;        // dictionary: sound id; streams: stream id (0 = none)
  float time = 0;    // dictionary: clip length; streams: seconds left (+infinity looping, 0 idle)
  bool flag = false; // dictionary: loaded
};

class AudioPlayer : public platform::Cloneable<AudioPlayer> {
 public:
  int numChannels = 1;
  bool sound = true;

  static inline AudioPlayer* instance = nullptr;
  static inline std::map<std::string, AudioPlayerData> dictionary;
  static inline std::vector<AudioPlayerData> streams;
  static inline std::shared_ptr<platform::SoundPool> soundPool;
  static inline bool paused = false;

  // The first player becomes `instance` and initialises; a second one stays idle.
  void awake() override;
  void update() override;
  void onDestroy() override;

  static void Initialize();
  // Loads a clip by name (assets/sounds/<name>.wav). False when the file is missing or
  // unreadable: the caller's loading pass ends there. A clip the pool cannot decode is left
  // unregistered and the pass goes on.
  static bool Load(const std::string& name);
  static void Play(int channel, const std::string& name, float volume, bool loop);
  static void Stop(int channel);
  static bool IsPlaying(int channel);
  static void Pause();
  static void Resume();
  static bool GetSound();
  static void SetSound(bool on);
  static void Destroy();
};

}  // namespace services
