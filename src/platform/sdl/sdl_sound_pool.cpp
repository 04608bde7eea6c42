// SDL_mixer sound pool.
#include "platform/sdl/sdl_sound_pool.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

#ifdef QUORVATH_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform::sdl {
namespace {

// Without a sound card ALSA writes a screenful of its own lines to stderr while SDL looks for
// one, ahead of our single line. They say nothing SDL's error does not, so they are dropped
// while the device opens; later ALSA messages (a real device in trouble) still show.
class QuietAlsaWhileOpening {
 public:
#ifdef QUORVATH_HAVE_ALSA
  QuietAlsaWhileOpening() { snd_lib_error_set_handler(&ignore); }
  ~QuietAlsaWhileOpening() { snd_lib_error_set_handler(nullptr); }

 private:
  static void ignore(const char*, int, const char*, int, const char*, ...) {}
#endif
};

}  // namespace

std::shared_ptr<SdlSoundPool> SdlSoundPool::open(int channels) {
  std::shared_ptr<SdlSoundPool> pool(new SdlSoundPool(channels));
  pool->openDevice();
  return pool->isOpen() ? pool : nullptr;
}

std::shared_ptr<SdlSoundPool> SdlSoundPool::openInBackground(int channels) {
  std::shared_ptr<SdlSoundPool> pool(new SdlSoundPool(channels));
  // release() joins the thread, and the destructor calls it: the pool outlives the opening.
  pool->opener_ = std::thread([raw = pool.get()] { raw->openDevice(); });
  return pool;
}

SdlSoundPool::~SdlSoundPool() { release(); }

void SdlSoundPool::openDevice() {
  bool opened = false;
  {
    [[maybe_unused]] QuietAlsaWhileOpening quiet;
    // Counted by SDL: release() gives back exactly this one.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::info(std::string("No audio device, the game stays silent: ") + SDL_GetError());
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      log::info(std::string("No audio device, the game stays silent: ") + Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      Uint16 format = 0;
      Mix_QuerySpec(&frequency_, &format, &channels_);
      bytesPerSample_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
      Mix_AllocateChannels(std::max(1, requestedChannels_));
      opened = true;
    }
  }
  // Clips loaded meanwhile are decoded here, outside the lock, so that a load on the main
  // thread never waits for one; the lock only hands over the list.
  while (true) {
    std::vector<PendingClip> clips;
    {
      std::lock_guard lock(mutex_);
      if (!opened || pending_.empty()) {
        device_ = opened ? Device::open : Device::none;
        pending_.clear();
        return;
      }
      clips.swap(pending_);
    }
    for (const PendingClip& clip : clips) {
      if (Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str())) chunks_[clip.id] = chunk;
      else log::warning("Sound not loaded: " + clip.file + ": " + Mix_GetError());
    }
  }
}

SdlSoundPool::Device SdlSoundPool::device() const {
  std::lock_guard lock(mutex_);
  return device_;
}

float SdlSoundPool::secondsOf(const Mix_Chunk& chunk) const {
  const double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
  return bytesPerSecond > 0 ? static_cast<float>(chunk.alen / bytesPerSecond) : 0.0f;
}

int SdlSoundPool::load(const std::string& file, float& lengthSeconds) {
  lengthSeconds = 0;
  {
    std::lock_guard lock(mutex_);
    if (device_ == Device::none) return 0;
    if (device_ == Device::opening) {
      // The file's own samples give the length now; the opening thread decodes it for the device.
      SDL_AudioSpec spec;
      Uint8* samples = nullptr;
      Uint32 bytes = 0;
      if (!SDL_LoadWAV(file.c_str(), &spec, &samples, &bytes)) {
        log::warning("Sound not loaded: " + file + ": " + SDL_GetError());
        return 0;
      }
      SDL_FreeWAV(samples);
      const double bytesPerSecond = static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
      lengthSeconds = bytesPerSecond > 0 ? static_cast<float>(bytes / bytesPerSecond) : 0.0f;
      const int id = nextSound_++;
      pending_.push_back({id, file});
      return id;
    }
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    log::warning("Sound not loaded: " + file + ": " + Mix_GetError());
    return 0;
  }
  const int id = nextSound_++;
  chunks_[id] = chunk;
  lengthSeconds = secondsOf(*chunk);
  return id;
}

int SdlSoundPool::play(int soundId, float leftVolume, float rightVolume, int /*priority*/, int loop, float /*rate*/) {
  // Before the device is open the sound is dropped: it would come late.
  if (!isOpen()) return 0;
  auto it = chunks_.find(soundId);
  if (it == chunks_.end()) return 0;
  const int channel = Mix_PlayChannel(-1, it->second, loop < 0 ? -1 : loop);
  if (channel < 0) return 0;
  // The louder side sets the volume, the balance sets the panning.
  const float volume = std::clamp(std::max(leftVolume, rightVolume), 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  if (volume > 0) {
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(std::clamp(leftVolume / volume, 0.0f, 1.0f) * 255)),
                   static_cast<Uint8>(std::lround(std::clamp(rightVolume / volume, 0.0f, 1.0f) * 255)));
  }
  if (auto old = channelStream_.find(channel); old != channelStream_.end()) streamChannel_.erase(old->second);
  const int stream = nextStream_++;
  streamChannel_[stream] = channel;
  channelStream_[channel] = stream;
  return stream;
}

void SdlSoundPool::stop(int streamId) {
  if (!isOpen()) return;
  auto it = streamChannel_.find(streamId);
  if (it == streamChannel_.end()) return;
  const int channel = it->second;
  // The channel may since play another stream; only this one is stopped.
  if (channelStream_[channel] == streamId) {
    Mix_HaltChannel(channel);
    channelStream_.erase(channel);
  }
  streamChannel_.erase(it);
}

void SdlSoundPool::autoPause() {
  if (isOpen()) Mix_Pause(-1);
}

void SdlSoundPool::autoResume() {
  if (isOpen()) Mix_Resume(-1);
}

void SdlSoundPool::release() {
  if (opener_.joinable()) opener_.join();
  {
    std::lock_guard lock(mutex_);
    const bool wasOpen = device_ == Device::open;
    device_ = Device::none;
    if (!wasOpen) return;
  }
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  streamChannel_.clear();
  channelStream_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::sdl
