// The sound pool over SDL_mixer: clips as decoded chunks, streams as mixer channels. open()
// returns nullptr (after one log line) when there is no audio device, and the game stays silent.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/sound_pool.h"

struct Mix_Chunk;

namespace platform::sdl {

class SdlSoundPool : public SoundPool {
 public:
  // Opens the audio device. Needs SDL initialised (any subsystem).
  static std::shared_ptr<SdlSoundPool> open(int channels = 16);
  ~SdlSoundPool() override;
  SdlSoundPool(const SdlSoundPool&) = delete;
  SdlSoundPool& operator=(const SdlSoundPool&) = delete;

  // The length comes from the decoded sample count at the device's rate and format.
  int load(const std::string& file, float& lengthSeconds) override;
  int play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate) override;
  void stop(int streamId) override;
  void autoPause() override;
  void autoResume() override;
  void release() override;

 private:
  SdlSoundPool() = default;
  float secondsOf(const Mix_Chunk& chunk) const;

  bool open_ = false;
  int frequency_ = 0, channels_ = 0, bytesPerSample_ = 2;
  int nextSound_ = 1, nextStream_ = 1;
  std::map<int, Mix_Chunk*> chunks_;
  std::map<int, int> streamChannel_;  // stream id -> mixer channel
  std::map<int, int> channelStream_;  // mixer channel -> stream id playing there
};

}  // namespace platform::sdl
