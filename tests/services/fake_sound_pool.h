// A sound pool that plays nothing and records every call as a line ("load button",
// "play 1 loop 0 volume 1", "stop 1", "autoPause", ...), for tests of whatever plays sounds.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sound_pool.h"

namespace testing_support {

class FakeSoundPool : public platform::SoundPool {
 public:
  // Clip lengths by file stem; clips not named here last one second.
  std::map<std::string, float> lengths;
  // Stems whose load fails (sound id 0), and whether play fails (stream id 0).
  std::set<std::string> undecodable;
  bool playFails = false;
  std::vector<std::string> calls;

  int load(const std::string& file, float& lengthSeconds) override {
    const std::string stem = std::filesystem::path(file).stem().string();
    calls.push_back("load " + stem);
    lengthSeconds = 0;
    if (undecodable.count(stem)) return 0;
    auto it = lengths.find(stem);
    lengthSeconds = it == lengths.end() ? 1.0f : it->second;
    soundNames_[nextSound_] = stem;
    return nextSound_++;
  }
  int play(int soundId, float leftVolume, float rightVolume, int /*priority*/, int loop, float /*rate*/) override {
    std::ostringstream line;
    line << "play " << soundNames_[soundId] << " loop " << loop << " volume " << leftVolume;
    if (rightVolume != leftVolume) line << "/" << rightVolume;
    calls.push_back(line.str());
    return playFails ? 0 : nextStream_++;
  }
  void stop(int streamId) override { calls.push_back("stop " + std::to_string(streamId)); }
  void autoPause() override { calls.push_back("autoPause"); }
  void autoResume() override { calls.push_back("autoResume"); }
  void release() override { calls.push_back("release"); }

  // The calls since the last take, and forgets them.
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    return out;
  }

 private:
  std::map<int, std::string> soundNames_;
  int nextSound_ = 1, nextStream_ = 1;
};

}  // namespace testing_support
