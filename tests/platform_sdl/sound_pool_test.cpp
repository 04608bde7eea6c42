// The SDL_mixer sound pool on SDL's dummy audio device (no sound card needed), opened at once or
// in the background, the window backend without a device, and the game's clips played through
// the window's pool.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_sound_pool.h"
#include "services/audio_player.h"
#include "services/sound.h"
#include "settings/features.h"
#include "test_scene.h"
#include "support/run_until.h"

using platform::sdl::SdlSoundPool;

namespace {

std::string clip(const std::string& name) { return (platform::folders::assets() / "sounds" / (name + ".wav")).string(); }

// SDL's dummy driver mixes in real time into nothing.
std::shared_ptr<SdlSoundPool> openDummyDevice() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return SdlSoundPool::open();
}

// Until a device opening in the background has its answer.
SdlSoundPool::Device settled(const SdlSoundPool& pool) {
  testing_support::waitUntil([&] { return pool.device() != SdlSoundPool::Device::opening; });
  return pool.device();
}

// The window opens its device in the background: waits for the answer.
void waitForTheDevice(platform::Backend& backend) {
  if (auto pool = std::dynamic_pointer_cast<SdlSoundPool>(backend.soundPool())) settled(*pool);
}

TEST(SdlSoundPool, ClipLengthsComeFromTheDecodedSamples) {
  auto pool = openDummyDevice();
  ASSERT_TRUE(pool);
  struct Case {
    const char* name;
    float seconds;
  } cases[] = {{"button", 0.045f}, {"pawnDown", 0.220f}};
  int previous = 0;
  for (const Case& c : cases) {
    float length = -1;
    const int id = pool->load(clip(c.name), length);
    EXPECT_GT(id, previous) << c.name;
    EXPECT_NEAR(length, c.seconds, 0.002) << c.name;
    previous = id;
  }
  platform::log::setEcho(false);
  float length = -1;
  EXPECT_EQ(pool->load(clip("none"), length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(platform::log::contains("Sound not loaded"));
}

TEST(SdlSoundPool, StreamsPlayStopAndOutliveTheirChannel) {
  auto pool = openDummyDevice();
  ASSERT_TRUE(pool);
  float length = 0;
  const int knock = pool->load(clip("pawnDown"), length);
  EXPECT_EQ(pool->play(knock + 100, 1, 1, 0, 0, 1), 0) << "an unknown sound";
  const int looping = pool->play(knock, 1, 1, 0, -1, 1);
  ASSERT_GT(looping, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Mix_Playing(-1), 1) << "a loop goes on past its clip";
  pool->stop(looping);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // A stream that ended leaves its channel to the next one; stopping the old id spares it.
  const int first = pool->play(knock, 1, 1, 0, 0, 1);
  pool->stop(first);
  const int second = pool->play(knock, 1, 1, 0, -1, 1);
  ASSERT_GT(second, first);
  pool->stop(first);
  EXPECT_EQ(Mix_Playing(-1), 1);
  pool->autoPause();
  EXPECT_EQ(Mix_Paused(-1), 1);
  pool->autoResume();
  EXPECT_EQ(Mix_Paused(-1), 0);
  pool->release();
  EXPECT_EQ(pool->load(clip("button"), length), 0);
  EXPECT_EQ(pool->play(knock, 1, 1, 0, 0, 1), 0);
}

TEST(SdlSoundPool, ClipsLoadedWhileTheDeviceOpensPlayOnceItIsOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto pool = SdlSoundPool::openInBackground();
  float length = -1;
  const int knock = pool->load(clip("pawnDown"), length);
  ASSERT_GT(knock, 0);
  EXPECT_NEAR(length, 0.220f, 0.002) << "the length is known at once";
  // The opening may have won the race; a sound played while it runs is dropped.
  if (pool->device() == SdlSoundPool::Device::opening) {
    EXPECT_EQ(pool->play(knock, 1, 1, 0, 0, 1), 0);
  }
  ASSERT_EQ(settled(*pool), SdlSoundPool::Device::open);
  const int click = pool->load(clip("button"), length);
  EXPECT_GT(click, knock);
  EXPECT_NEAR(length, 0.045f, 0.002);
  EXPECT_GT(pool->play(knock, 1, 1, 0, -1, 1), 0) << "decoded when the device opened";
  EXPECT_GT(pool->play(click, 1, 1, 0, 0, 1), 0);
  EXPECT_GE(Mix_Playing(-1), 1);
  pool->release();
  EXPECT_EQ(pool->device(), SdlSoundPool::Device::none);

  // Released while it opens: the opening ends first, then the device closes.
  const Uint32 audioBefore = SDL_WasInit(SDL_INIT_AUDIO);
  auto early = SdlSoundPool::openInBackground();
  early->release();
  EXPECT_EQ(early->device(), SdlSoundPool::Device::none);
  EXPECT_EQ(early->load(clip("button"), length), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), audioBefore) << "the device it opened is closed";
}

TEST(WindowSound, WithoutAnAudioDeviceTheGameIsSilentWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::log::setEcho(false);
  platform::log::clearRecent();
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  waitForTheDevice(*backend);
  EXPECT_EQ(backend->soundPool(), nullptr);
  int lines = 0;
  for (const auto& line : platform::log::recentLines()) lines += line.find("audio") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(platform::log::contains("No audio device, the game stays silent"));
  // The game plays on.
  platform::Runtime runtime(*backend);
  settings::features::audio = true;
  qvtest::showScene(runtime, [](platform::Scene&) {});
  services::Sound::playSound(services::Sound::AudioClips::button);
  runtime.frame();
  services::Sound::playSound(services::Sound::AudioClips::button);
  EXPECT_FALSE(services::AudioPlayer::IsPlaying(0));
}

TEST(WindowSound, TheGamesClipsPlayThroughTheWindowsPool) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = platform::sdl::createWindowBackend({.vsync = false, .rememberSize = false});
  if (!backend) GTEST_SKIP() << "no display for a window";
  waitForTheDevice(*backend);
  ASSERT_NE(backend->soundPool(), nullptr);
  platform::Runtime runtime(*backend);
  settings::features::audio = true;
  qvtest::showScene(runtime, [](platform::Scene&) {});
  services::Sound::playSound(services::Sound::AudioClips::pawnDown);
  runtime.frame();
  ASSERT_EQ(services::AudioPlayer::dictionary.size(), 2u);
  EXPECT_NEAR(services::AudioPlayer::dictionary.at("pawnDown").time, 0.22f, 0.002);
  services::Sound::playSound(services::Sound::AudioClips::pawnDown);
  EXPECT_TRUE(services::AudioPlayer::IsPlaying(0));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
