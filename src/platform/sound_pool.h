// A low-latency sound pool: short clips loaded once, played on numbered streams. The window
// backend provides one over the audio device; tests use a recording fake.
#pragma once

#include <string>

namespace platform {

class SoundPool {
 public:
  virtual ~SoundPool() = default;
  // Loads a clip file; returns a sound id (0 on failure) and its length in seconds.
  virtual int load(const std::string& file, float& lengthSeconds) = 0;
  // Plays a loaded sound; loop -1 repeats forever, 0 plays once. Returns a stream id, 0 on failure.
  virtual int play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate) = 0;
  virtual void stop(int streamId) = 0;
  virtual void autoPause() = 0;
  virtual void autoResume() = 0;
  virtual void release() = 0;
};

}  // namespace platform
