// Two game processes, each with its own window paced at 60 frames a second, linked over loopback
// and exchanging moves by script: four matches of knight moves to a draw by repetition, each
// followed by a new match agreed from both end panels. Reports, for each side, the median and the
// largest frame (the frame's own work, and the time from one frame's start to the next), the
// frames that missed their 1/60 s, and the time from a move's touch on one side to its board
// change on the other. The guest runs in a child process forked before any window exists.
// Needs a display and the engine; with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/scenes/link_pair_frames_bench
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "core/game_store.h"
#include "core/ui_game.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/sdl/window_backend.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "storage/file_game_store.h"

namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: the same clock in both processes

double msSinceEpoch(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count(); }

// One side's figures: frame work and frame-to-frame times in ms, and the moves as they landed on
// its board (the clock time, and whether this side made the move).
struct SideRecord {
  std::vector<double> work, interval;
  std::vector<std::pair<double, bool>> moves;
};

// The paced window backend, timing each frame: its work up to the pacer's wait, and the time
// from its start to the next frame's. Game-screen frames count once the first move has landed.
class TimedBackend : public platform::Backend {
 public:
  TimedBackend(platform::Backend& inner, bool host, SideRecord& record) : inner_(inner), host_(host), record_(record) {}
  void beginFrame() override {
    const auto now = Clock::now();
    if (lastCounted_) record_.interval.push_back(std::chrono::duration<double, std::milli>(now - start_).count());
    start_ = now;
    inGame_ = false;
    inner_.beginFrame();
  }
  double frameSeconds() override { return inner_.frameSeconds(); }
  void render(platform::Scene& scene, platform::GameObject& kept, const platform::DrawList& canvas) override {
    inGame_ = scene.name() == "scena";
    inner_.render(scene, kept, canvas);
  }
  void endFrame() override {
    noteMoves();
    lastCounted_ = !record_.moves.empty() && inGame_;
    if (lastCounted_) record_.work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
    inner_.endFrame();
  }
  bool quitRequested() const override { return inner_.quitRequested(); }
  bool screenshot(const std::filesystem::path& file, std::string& error) override { return inner_.screenshot(file, error); }
  bool headless() const override { return false; }
  void prepareSprite(const platform::Sprite& sprite) override { inner_.prepareSprite(sprite); }
  void idleWhileWaiting() override { inner_.idleWhileWaiting(); }
  int takeFocusChange() override { return inner_.takeFocusChange(); }
  std::shared_ptr<platform::SoundPool> soundPool() override { return inner_.soundPool(); }

 private:
  // A move lands in the frame that appends it. White moves first and the host plays white.
  void noteMoves() {
    auto* g = core::uiGame::current();
    const size_t n = g ? g->moves.size() : 0;
    if (n > seen_) {
      const bool byWhite = (n - 1) % 2 == 0;
      record_.moves.emplace_back(msSinceEpoch(Clock::now()), byWhite == host_);
    }
    seen_ = n;
  }

  platform::Backend& inner_;
  bool host_;
  SideRecord& record_;
  Clock::time_point start_{};
  bool inGame_ = false;      // this frame drew the game screen
  bool lastCounted_ = false;  // the previous frame counts (the first move has landed)
  size_t seen_ = 0;
};

const char* kCommon = R"(feature perspective 0
scene wireless
tap technologyButton
tap wifiButton
)";

// Each side's part of four matches: knights out and back until the third repetition.
std::string script(bool host) {
  std::string s = kCommon;
  s += host ? "tap hostButton\nuntil guestCard 1 60\ntap acceptGuest\nuntil scene scena 60\n" : "tap joinButton\nuntil devices 1 60\ntap device0\nuntil scene scena 60\n";
  const std::string out = host ? "tap 60\ntap 52\n" : "tap 67\ntap 55\n";
  const std::string back = host ? "tap 52\ntap 60\n" : "tap 55\ntap 67\n";
  s += "repeat 4\nuntil playable 1 60\n";
  if (!host) s += "until counterWhite 1 60\n";
  s += "repeat 20\nuntil idle 1 60\nbreak matchFinished 1\n" + out + "until idle 1 60\nbreak matchFinished 1\n" + back + "end\n";
  s += "frames 5\ntap endNewGame\nuntil matchFinished 0 60\nend\n";
  // The host leaves by its quit button once the last match has started; the guest waits for that.
  s += host ? "until playable 1 60\nframes 30\ntap quitButton\nframes 2\ntap yesButton\nuntil scene main 10\n"
            : "until linkUp 0 60\n";
  return s;
}

// Runs one side in this process; the script's exit code.
int playSide(bool host, const std::filesystem::path& folder, SideRecord& record) {
  platform::log::setEcho(false);
  platform::folders::setData(folder / "data");
  platform::folders::setConfig(folder / "config");
  std::filesystem::create_directories(folder / "data");
  std::filesystem::create_directories(folder / "config");
  platform::prefs::open(platform::folders::config() / "preferences.json");
  scenes::registerAll();
  core::setGameStore(std::make_shared<storage::FileGameStore>());
  auto window = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!window) return 3;
  TimedBackend backend(*window, host, record);
  platform::Runtime runtime(backend);
  scenes::preparePictures(backend);
  settings::features::initialize();
  if (host) {
    settings::features::userColor = true;
    settings::features::cpuColor = false;
    settings::features::whiteFirst = true;
    settings::features::chess960 = false;
    settings::features::timedGame = false;
  }
  if (!runtime.loadSceneNow("main")) return 3;
  std::ostringstream out, err;
  app::ScriptRunner runner(runtime, out, err);
  std::istringstream text(script(host));
  const int code = runner.run(text);
  if (code != 0) std::fprintf(stderr, "%s side: %s\n", host ? "host" : "guest", err.str().c_str());
  runtime.shutdown();
  return code;
}

void writeRecord(FILE* f, const SideRecord& r) {
  auto list = [f](const std::vector<double>& v) {
    std::fprintf(f, "%zu", v.size());
    for (double x : v) std::fprintf(f, " %.4f", x);
    std::fprintf(f, "\n");
  };
  list(r.work);
  list(r.interval);
  std::fprintf(f, "%zu", r.moves.size());
  for (auto& [t, mine] : r.moves) std::fprintf(f, " %.4f %d", t, mine ? 1 : 0);
  std::fprintf(f, "\n");
}

bool readRecord(FILE* f, SideRecord& r) {
  auto list = [f](std::vector<double>& v) {
    size_t n = 0;
    if (std::fscanf(f, "%zu", &n) != 1 || n > 10'000'000) return false;
    v.resize(n);
    for (auto& x : v)
      if (std::fscanf(f, "%lf", &x) != 1) return false;
    return true;
  };
  if (!list(r.work) || !list(r.interval)) return false;
  size_t n = 0;
  if (std::fscanf(f, "%zu", &n) != 1 || n > 100'000) return false;
  for (size_t i = 0; i < n; ++i) {
    double t;
    int mine;
    if (std::fscanf(f, "%lf %d", &t, &mine) != 2) return false;
    r.moves.emplace_back(t, mine != 0);
  }
  return true;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void BM_TwoWindowsExchangingMoves(benchmark::State& state) {
  const auto base = std::filesystem::temp_directory_path() / ("quorvath_pair_bench_" + std::to_string(::getpid()));
  ::setenv("QUORVATH_TEST", "1", 1);
  ::setenv("QUORVATH_LINK_TARGET", "127.0.0.1", 1);
  ::setenv("QUORVATH_LINK_PORT", std::to_string(20000 + ::getpid() % 40000).c_str(), 1);
  for (auto _ : state) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t guest = ::fork();
    if (guest == 0) {
      ::close(pipeEnds[0]);
      SideRecord record;
      const int code = playSide(false, base / "guest", record);
      FILE* f = ::fdopen(pipeEnds[1], "w");
      writeRecord(f, record);
      std::fclose(f);
      std::_Exit(code);
    }
    ::close(pipeEnds[1]);
    SideRecord hostRecord, guestRecord;
    const int hostCode = playSide(true, base / "host", hostRecord);
    FILE* f = ::fdopen(pipeEnds[0], "r");
    const bool read = readRecord(f, guestRecord);
    std::fclose(f);
    int status = 0;
    ::waitpid(guest, &status, 0);
    std::filesystem::remove_all(base);
    if (hostCode != 0 || !read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the pair did not play through (see stderr)");
      return;
    }
    // Move i on one side is move i on the other: the latency is from the mover's frame to the
    // other side's.
    std::vector<double> latency;
    const size_t n = std::min(hostRecord.moves.size(), guestRecord.moves.size());
    for (size_t i = 0; i < n; ++i) {
      const auto& [hostAt, byHost] = hostRecord.moves[i];
      const double guestAt = guestRecord.moves[i].first;
      latency.push_back(byHost ? guestAt - hostAt : hostAt - guestAt);
    }
    auto missed = [](const std::vector<double>& v) {
      return static_cast<double>(std::count_if(v.begin(), v.end(), [](double ms) { return ms > 1000.0 / 60 + 4; }));
    };
    state.SetIterationTime(largest(hostRecord.work) / 1000.0);
    state.counters["moves"] = static_cast<double>(n);
    auto reportSide = [&](const std::string& side, const auto& record) {
      state.counters[side + "_frames"] = static_cast<double>(record.interval.size());
      state.counters[side + "_work_median_ms"] = percentile(record.work, 0.5);
      state.counters[side + "_work_max_ms"] = largest(record.work);
      state.counters[side + "_interval_median_ms"] = percentile(record.interval, 0.5);
      state.counters[side + "_interval_max_ms"] = largest(record.interval);
      state.counters[side + "_frames_late"] = missed(record.interval);
    };
    reportSide("host", hostRecord);
    reportSide("guest", guestRecord);
    state.counters["move_latency_median_ms"] = percentile(latency, 0.5);
    state.counters["move_latency_max_ms"] = largest(latency);
  }
}
BENCHMARK(BM_TwoWindowsExchangingMoves)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
