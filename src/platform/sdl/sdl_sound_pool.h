// The sound pool over SDL_mixer: clips as decoded chunks, streams as mixer channels. Opening the
// audio device takes about 100 ms (longer when it has to find there is none), so the window
// opens it on a thread of its own: clips loaded meanwhile are decoded once it is open, and
// sounds played before then are dropped. Without a device the game stays silent, after one log
// line. Every call but the opening runs on the main thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_pool.h"

struct Mix_Chunk;

namespace platform::sdl {

class SdlSoundPool : public SoundPool {
 public:
  enum class Device { opening, open, none };  // none: there is none, or it was released

  // Opens the audio device before returning; nullptr when there is none. Needs SDL initialised
  // (any subsystem).
  static std::shared_ptr<SdlSoundPool> open(int channels = 16);
  // Returns at once and opens the device on another thread. Needs SDL initialised, and no other
  // thread initialising or quitting an SDL subsystem until device() has left `opening`.
  static std::shared_ptr<SdlSoundPool> openInBackground(int channels = 16);
  ~SdlSoundPool() override;
  SdlSoundPool(const SdlSoundPool&) = delete;
  SdlSoundPool& operator=(const SdlSoundPool&) = delete;

  Device device() const;
  // The length comes from the decoded sample count at the device's rate and format (while the
  // device opens, at the file's own).
  int load(const std::string& file, float& lengthSeconds) override;
  int play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate) override;
  void stop(int streamId) override;
  void autoPause() override;
  void autoResume() override;
  // Waits for an opening still under way, then closes the device.
  void release() override;

 private:
  struct PendingClip {
    int id;
    std::string file;
  };

  explicit SdlSoundPool(int channels) : requestedChannels_(channels) {}
  // Runs on the opening thread (or in open()); ends by publishing `open` or `none`.
  void openDevice();
  bool isOpen() const { return device() == Device::open; }
  float secondsOf(const Mix_Chunk& chunk) const;

  const int requestedChannels_;
  mutable std::mutex mutex_;
  Device device_ = Device::opening;     // guarded by mutex_
  std::vector<PendingClip> pending_;    // guarded by mutex_: loaded while the device opens
  std::thread opener_;
  // Written by the opening thread before it publishes `open` under mutex_, and from then on by
  // the main thread only, which reads them after seeing `open` under the same mutex.
  int frequency_ = 0, channels_ = 0, bytesPerSample_ = 2;
  std::map<int, Mix_Chunk*> chunks_;
  // Main thread only.
  int nextSound_ = 1, nextStream_ = 1;
  std::map<int, int> streamChannel_;  // stream id -> mixer channel
  std::map<int, int> channelStream_;  // mixer channel -> stream id playing there
};

}  // namespace platform::sdl
