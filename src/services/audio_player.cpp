// AudioPlayer over the backend's sound pool.
#include "services/audio_player.h"

#include <algorithm>
#include <fstream>

#include "platform/folders.h"
#include "platform/frame_time.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace services {
namespace {

// Checked against the current size of streams, so after Destroy() no channel is valid.
bool validChannel(int channel) { return channel >= 0 && static_cast<size_t>(channel) < AudioPlayer::streams.size(); }

}  // namespace

void AudioPlayer::awake() {
  // The instance must be set before Initialize(), which takes the channel count from it.
  if (instance) return;
  instance = this;
  Initialize();
}

void AudioPlayer::onDestroy() {
  // The pool and the clips stay for the process; only the pointer to this component goes.
  if (instance == this) instance = nullptr;
}

void AudioPlayer::Initialize() {
  dictionary.clear();
  // A negative channel count becomes 0, and without an instance one channel is made. If no runtime
  // exists, soundPool stays null and playback calls do nothing.
  streams.assign(static_cast<size_t>(std::max(instance ? instance->numChannels : 1, 0)), AudioPlayerData{});
  paused = false;
  soundPool = nullptr;
  if (auto* runtime = platform::Runtime::currentOrNull()) soundPool = runtime->backend().soundPool();
}

bool AudioPlayer::Load(const std::string& name) {
  // Without a pool there is nothing to load, which counts as success so that the caller's loading
  // pass continues.
  if (!soundPool || dictionary.count(name)) return true;
  const auto file = platform::folders::assets() / "sounds" / (name + ".wav");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || !std::ifstream(file, std::ios::binary)) {
    platform::log::error("Audio clip missing or unreadable: " + file.string());
    return false;
  }
  float length = 0;
  const int id = soundPool->load(file.string(), length);
  if (id != 0) dictionary[name] = {id, length, true};
  return true;
}

void AudioPlayer::Play(int channel, const std::string& name, float volume, bool loop) {
  if (!soundPool || !validChannel(channel)) return;
  // Stops the channel before the checks below, so a muted player or an unknown clip name still
  // ends the previous sound.
  Stop(channel);
  auto it = dictionary.find(name);
  if (!GetSound() || it == dictionary.end()) return;
  const int stream = soundPool->play(it->second.id, volume, volume, 0, loop ? -1 : 0, 1.0f);
  if (stream == 0) return;
  // Infinity minus a frame's time is still infinity, so a looping clip counts as playing until
  // Stop().
  streams[static_cast<size_t>(channel)] = {stream, loop ? std::numeric_limits<float>::infinity() : it->second.time,
                                           false};
}

void AudioPlayer::Stop(int channel) {
  if (!soundPool || !validChannel(channel)) return;
  AudioPlayerData& slot = streams[static_cast<size_t>(channel)];
  // A clip that has run out keeps its stream id, since update() changes only the time; the id is
  // cleared here.
  if (slot.id == 0) return;
  soundPool->stop(slot.id);
  slot.id = 0;
  slot.time = 0;
}

bool AudioPlayer::IsPlaying(int channel) {
  return soundPool && validChannel(channel) && streams[static_cast<size_t>(channel)].time != 0;
}

void AudioPlayer::Pause() {
  if (!soundPool || paused) return;
  paused = true;
  soundPool->autoPause();
}

void AudioPlayer::Resume() {
  if (!soundPool || !paused) return;
  paused = false;
  // If sound was switched off during the pause, the suspended streams are stopped instead of
  // resumed.
  if (GetSound()) {
    soundPool->autoResume();
  } else {
    for (int c = 0; c < static_cast<int>(streams.size()); ++c) Stop(c);
  }
}

bool AudioPlayer::GetSound() { return instance ? instance->sound : false; }

void AudioPlayer::SetSound(bool on) {
  if (instance) instance->sound = on;
}

void AudioPlayer::Destroy() {
  if (soundPool) soundPool->release();
  soundPool = nullptr;
  streams.clear();
  dictionary.clear();
}

void AudioPlayer::update() {
  const double dt = platform::frametime::deltaTime();
  if (this != instance || !sound || paused || dt == 0) return;
  // Clamped at 0 because IsPlaying() tests for a nonzero time, and a negative remainder would read
  // as playing. A 1 s clip at 0.25 s per frame becomes idle after four frames.
  for (AudioPlayerData& slot : streams)
    if (slot.id != 0) slot.time = std::max(0.0f, slot.time - static_cast<float>(dt));
}

}  // namespace services
