// Sound and AudioPlayer over a recording sound pool: the sound setting, the kept sound object,
// the loading pass, channels, one-shot and looping streams, pause and resume.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/folders.h"
#include "platform/frame_time.h"
#include "services/audio_player.h"
#include "services/fake_sound_pool.h"
#include "services/sound.h"
#include "settings/features.h"
#include "support/headless_fixture.h"

namespace {

using services::AudioPlayer;
using services::Sound;
using Calls = std::vector<std::string>;

// Each test gets an empty scene and a pool that records its calls as strings. take() hands over
// the calls so far and empties the list, so an expectation covers only what happened since the
// previous take(). The sound object and the player's streams and clips are static, so the tests
// reach them through the classes and not through the fixture.
class Audio : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // Kept because the loading test points the assets at a temporary folder; TearDown puts the old
    // folder back even when that test stops early.
    assets = platform::folders::assets();
    pool = std::make_shared<testing_support::FakeSoundPool>();
    // Lengths are in seconds: at 60 frames a second, button lasts 6 frames and pawnDown 15.
    pool->lengths = {{"button", 0.1f}, {"pawnDown", 0.25f}};
    backend->setSoundPool(pool);
    settings::features::audio = true;
    openScene([](platform::Scene&, platform::GameObject&) {});
  }
  void TearDown() override {
    platform::folders::setAssets(assets);
    HeadlessFixture::TearDown();
  }

  // The first playSound makes the sound object; its clips load at the next frame.
  void makeSoundObject() {
    // No clip is loaded at this call, so it starts no stream, and the first audible play in a test
    // gets stream id 1.
    Sound::playSound(Sound::AudioClips::button);
    frames(1);
  }
  void dropSoundObject() {
    // The object goes with the next frame, which also resets Sound::sound, so a later playSound
    // builds a new one.
    platform::destroy(&Sound::sound->gameObject());
    frames(1);
  }
  // A stream's time is what is left to play, not what has passed.
  static float secondsLeft(int channel = 0) { return AudioPlayer::streams[static_cast<size_t>(channel)].time; }

  std::shared_ptr<testing_support::FakeSoundPool> pool;
  std::filesystem::path assets;
};

TEST_F(Audio, WithSoundOffPlaySoundNeitherPlaysNorCreatesTheSoundObject) {
  settings::features::audio = false;
  Sound::playSound(Sound::AudioClips::button);
  Sound::playSound(Sound::AudioClips::pawnDown);
  frames(2);
  EXPECT_EQ(Sound::sound, nullptr);
  EXPECT_EQ(AudioPlayer::instance, nullptr);
  EXPECT_EQ(runtime->kept().childCount(), 0u);
  EXPECT_EQ(runtime->find("sound"), nullptr);
  EXPECT_TRUE(pool->calls.empty());
}

TEST_F(Audio, TheFirstPlayIsSilentAndMakesASoundObjectThatOutlivesScenes) {
  Sound::playSound(Sound::AudioClips::button);
  ASSERT_NE(Sound::sound, nullptr);
  ASSERT_NE(AudioPlayer::instance, nullptr);
  EXPECT_TRUE(pool->calls.empty());
  frames(1);
  EXPECT_EQ(pool->take(), (Calls{"load button", "load pawnDown"}));
  EXPECT_EQ(AudioPlayer::dictionary.at("pawnDown").time, 0.25f);
  EXPECT_TRUE(AudioPlayer::dictionary.at("pawnDown").flag);

  Sound::playSound(Sound::AudioClips::pawnDown);
  // In the pool's calls, loop 0 plays a clip once and loop -1 repeats it until it is stopped.
  EXPECT_EQ(pool->take(), (Calls{"play pawnDown loop 0 volume 1"}));

  // A scene that brings its own sound object and player: the object goes, the player idles.
  Sound* first = Sound::sound;
  AudioPlayer* player = AudioPlayer::instance;
  openScene([](platform::Scene& scene, platform::GameObject&) {
    scene.createRoot("sound").addComponent<Sound>();
    scene.createRoot("player").addComponent<AudioPlayer>();
  }, "other");
  frames(2);
  EXPECT_EQ(Sound::sound, first);
  EXPECT_EQ(AudioPlayer::instance, player);
  EXPECT_EQ(first->gameObject().parent(), &runtime->kept());
  EXPECT_EQ(runtime->scene()->root().find("sound"), nullptr);
  EXPECT_EQ(AudioPlayer::dictionary.size(), 2u);
  EXPECT_TRUE(pool->calls.empty());
  Sound::playSound(Sound::AudioClips::button);
  // The stop is for pawnDown, stream 1: its 0.25 s outlast the two frames above, and the change of
  // scene did not end it.
  EXPECT_EQ(pool->take(), (Calls{"stop 1", "play button loop 0 volume 1"}));
}

TEST_F(Audio, PlayingTwiceOnChannelZeroStopsTheFirstStreamBeforeTheSecond) {
  makeSoundObject();
  pool->take();
  Sound::playSound(Sound::AudioClips::button);
  Sound::playSound(Sound::AudioClips::button);
  EXPECT_EQ(pool->take(), (Calls{"play button loop 0 volume 1", "stop 1", "play button loop 0 volume 1"}));
  // The pool numbers its streams from 1, so the second play holds id 2; an id of 0 marks an idle
  // channel.
  EXPECT_EQ(AudioPlayer::streams[0].id, 2);
  EXPECT_EQ(secondsLeft(), 0.1f);
}

TEST_F(Audio, AOneShotPlaysForItsLengthInFrameTimeALoopUntilStopped) {
  makeSoundObject();
  // The 0.1 s clip lasts 6 frames, so 5 frames leave about 0.017 s and 7 are past the end. With a
  // time scale of 0 the time left never shrinks, however many frames run, and a loop does not end
  // by its length at all.
  struct Case {
    const char* what;
    bool loop;
    double timeScale;
    int frames;
    bool playing;
  } cases[] = {
      {"one-shot within its 0.1 s", false, 1, 5, true},
      {"one-shot after its 0.1 s", false, 1, 7, false},
      {"one-shot while frame time is 0", false, 0, 100, true},
      {"looping, long after its length", true, 1, 600, true},
  };
  for (const Case& c : cases) {
    platform::frametime::setTimeScale(c.timeScale);
    // The four rows start streams 1 to 4, which is why the next play after the loop first stops
    // stream 4.
    AudioPlayer::Play(0, "button", 1.0f, c.loop);
    frames(c.frames);
    EXPECT_EQ(AudioPlayer::IsPlaying(0), c.playing) << c.what;
    EXPECT_GE(secondsLeft(), 0.0f) << c.what;
  }
  // The last case loops: the pool was asked to repeat, and only a stop ends it.
  pool->take();
  AudioPlayer::Play(0, "button", 0.5f, true);
  EXPECT_EQ(pool->take(), (Calls{"stop 4", "play button loop -1 volume 0.5"}));
  AudioPlayer::Stop(0);
  EXPECT_EQ(pool->take(), (Calls{"stop 5"}));
  EXPECT_FALSE(AudioPlayer::IsPlaying(0));
  EXPECT_EQ(AudioPlayer::streams[0].id, 0);
  // Stopping an idle channel makes no call to the pool.
  AudioPlayer::Stop(0);
  EXPECT_TRUE(pool->calls.empty());
}

TEST_F(Audio, PauseKeepsTheTimeLeftUntilResume) {
  makeSoundObject();
  pool->take();
  AudioPlayer::Play(0, "button", 1.0f, false);
  frames(2);
  const float left = secondsLeft();
  AudioPlayer::Pause();
  AudioPlayer::Pause();
  frames(30);
  // A paused channel still counts as playing, and its time left stands still for the 30 frames.
  EXPECT_TRUE(AudioPlayer::IsPlaying(0));
  EXPECT_EQ(secondsLeft(), left);
  AudioPlayer::Resume();
  AudioPlayer::Resume();
  // The repeated Pause and the repeated Resume add no calls of their own.
  EXPECT_EQ(pool->take(), (Calls{"play button loop 0 volume 1", "autoPause", "autoResume"}));
  // The 2 frames before the pause and these 3 make 5 of the clip's 6; the 2 after them pass its
  // end.
  frames(3);
  EXPECT_TRUE(AudioPlayer::IsPlaying(0));
  frames(2);
  EXPECT_FALSE(AudioPlayer::IsPlaying(0));
}

TEST_F(Audio, WithThePlayersSwitchOffResumeStopsAndPlayOnlyStops) {
  makeSoundObject();
  pool->take();
  AudioPlayer::Play(0, "button", 1.0f, true);
  AudioPlayer::Pause();
  // This switch belongs to the player and is separate from settings::features::audio, which stays
  // on here.
  AudioPlayer::SetSound(false);
  EXPECT_FALSE(AudioPlayer::GetSound());
  AudioPlayer::Resume();
  EXPECT_EQ(pool->take(), (Calls{"play button loop -1 volume 1", "autoPause", "stop 1"}));
  EXPECT_FALSE(AudioPlayer::IsPlaying(0));
  // The channel is already idle, so with the switch off there is not even a stop to send.
  AudioPlayer::Play(0, "button", 1.0f, false);
  EXPECT_TRUE(pool->calls.empty());
}

TEST_F(Audio, TheLoadingPassEndsAtAMissingClipAndSkipsOneThePoolCannotDecode) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("quorvath-audio-" + std::to_string(::getpid()));
  // loads lists the clips the pool was asked for, loaded those that ended up in the dictionary. A
  // missing first file ends the pass before pawnDown is tried, although its file exists; an
  // undecodable first clip is only left out, and pawnDown still loads.
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::set<std::string> undecodable;
    Calls loads;
    std::vector<std::string> loaded;
  } cases[] = {
      {"both there", {"button", "pawnDown"}, {}, {"load button", "load pawnDown"}, {"button", "pawnDown"}},
      {"first missing", {"pawnDown"}, {}, {}, {}},
      {"second missing", {"button"}, {}, {"load button"}, {"button"}},
      {"first undecodable", {"button", "pawnDown"}, {"button"}, {"load button", "load pawnDown"}, {"pawnDown"}},
  };
  for (const Case& c : cases) {
    // Emptied for each row, since a file left from the row before would hide a missing one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sounds");
    for (const auto& f : c.files) std::ofstream(folder / "sounds" / (f + ".wav")) << "RIFF";
    platform::folders::setAssets(folder);
    pool->undecodable = c.undecodable;
    platform::log::clearRecent();
    makeSoundObject();
    EXPECT_EQ(pool->take(), c.loads) << c.what;
    std::vector<std::string> loaded;
    for (auto& [name, data] : AudioPlayer::dictionary) loaded.push_back(name);
    EXPECT_EQ(loaded, c.loaded) << c.what;
    // The message belongs to a missing file, which is a row with fewer than two files; a clip the
    // pool cannot decode does not log it.
    EXPECT_EQ(platform::log::contains("Audio clip missing or unreadable"), c.files.size() < 2) << c.what;
    // An unloaded clip plays nothing; a loaded one plays.
    for (auto clip : {Sound::AudioClips::button, Sound::AudioClips::pawnDown}) {
      Sound::playSound(clip);
      // Only the last call is looked at, because a stop for the channel's earlier stream may come
      // before the play.
      const bool played = !pool->calls.empty() && pool->calls.back().rfind("play ", 0) == 0;
      const bool isLoaded = AudioPlayer::dictionary.count(Sound::nameOf(clip)) > 0;
      EXPECT_EQ(played, isLoaded) << c.what << ": " << Sound::nameOf(clip);
      pool->take();
    }
    // Dropped so that the next row builds a new object and runs a new loading pass.
    dropSoundObject();
    EXPECT_EQ(Sound::sound, nullptr) << c.what;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(Audio, WithoutAPoolOrAStreamTheChannelStaysIdle) {
  struct Case {
    const char* what;
    bool pool;
    bool playFails;
  } cases[] = {{"no audio device", false, false}, {"the pool refuses the stream", true, true}};
  for (const Case& c : cases) {
    // A null pool stands for a machine without an audio device; Pause and Resume must cope with
    // that as well.
    backend->setSoundPool(c.pool ? pool : nullptr);
    pool->playFails = c.playFails;
    makeSoundObject();
    Sound::playSound(Sound::AudioClips::button);
    AudioPlayer::Pause();
    AudioPlayer::Resume();
    EXPECT_FALSE(AudioPlayer::IsPlaying(0)) << c.what;
    EXPECT_EQ(AudioPlayer::streams[0].id, 0) << c.what;
    dropSoundObject();
  }
}

TEST_F(Audio, ChannelsOutsideThePlayerAreIgnored) {
  makeSoundObject();
  pool->take();
  // The player's channels end before index 1, so 1, -1 and 7 are all out of range and must not
  // reach the pool.
  AudioPlayer::Play(1, "button", 1.0f, false);
  AudioPlayer::Play(-1, "button", 1.0f, false);
  AudioPlayer::Stop(7);
  EXPECT_FALSE(AudioPlayer::IsPlaying(1));
  EXPECT_FALSE(AudioPlayer::IsPlaying(-1));
  EXPECT_TRUE(pool->calls.empty());
}

TEST_F(Audio, DestroyReleasesThePoolAndForgetsTheClips) {
  makeSoundObject();
  pool->take();
  AudioPlayer::Destroy();
  EXPECT_EQ(pool->take(), (Calls{"release"}));
  EXPECT_TRUE(AudioPlayer::dictionary.empty());
  // Destroy has emptied the dictionary, and playing a sound afterwards does not load the clips
  // again.
  Sound::playSound(Sound::AudioClips::button);
  EXPECT_FALSE(AudioPlayer::IsPlaying(0));
  EXPECT_TRUE(pool->calls.empty());
}

}  // namespace
