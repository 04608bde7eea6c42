// quorvath: the game's executable. Picks the backend, opens the first scene, and either plays
// or runs a script.
#include <iostream>
#include <memory>
#include <sstream>

#include "app/command_line.h"
#include "app/script_runner.h"
#include "core/ui_game.h"
#include "core/game_store.h"
#include "engine/engine_seed.h"
#include "link/bluetooth_and_wifi.h"
#include "platform/folders.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/regular_file.h"
#include "platform/runtime.h"
#include "platform/termination.h"
#include "screens/scene_registry.h"
#include "services/analytics.h"
#include "services/screen_shots.h"
#include "settings/features.h"
#include "storage/file_game_store.h"
#ifdef QUORVATH_HAVE_WINDOW
#include "platform/sdl/window_backend.h"
#endif

namespace {

// A script of this size runs for hours; anything larger is not one.
constexpr size_t kLargestScript = 16 << 20;

// The game rests while nothing changes; a script keeps the steady frames its counts assume.
// The window opens in the first scene's shape.
std::unique_ptr<platform::Backend> makeBackend(bool headless, bool script, const std::string& firstScene) {
  if (headless) return std::make_unique<platform::headless::HeadlessBackend>();
#ifdef QUORVATH_HAVE_WINDOW
  return platform::sdl::createWindowBackend({.orientation = platform::scenes::orientationOf(firstScene),
                                             .rememberSize = true,
                                             .restWhenIdle = !script});
#else
  platform::log::error("This build has no window; run with --headless");
  return nullptr;
#endif
}

// The radio plug-ins' I/O threads end when main does, while the message bus and the log they
// post to still exist. Left to the static destructors, a link that closes as the process exits
// could post into a bus already freed.
struct PluginsReleasedAtExit {
  ~PluginsReleasedAtExit() { devicelink::BluetoothAndWifi::releasePlugins(); }
};

// A file named on the command line opens on the game screen as Ctrl+V would open its text; one
// that cannot be read, or read as FEN or PGN, is refused before anything starts.
bool openRecordFile(app::Options& options) {
  std::string why;
  auto text = core::readRecordFile(options.recordFile, why);
  if (!text) {
    std::cerr << "quorvath: cannot read " << options.recordFile << ": " << why << "\n";
    return false;
  }
  std::string badToken;
  if (!core::matchOfRecord(*text, badToken)) {
    if (badToken.size() > 40) badToken = badToken.substr(0, 40) + "...";
    std::cerr << "quorvath: " << options.recordFile << " is no FEN or PGN the game can play: " << badToken << "\n";
    return false;
  }
  core::openRecordNext(std::move(*text));
  settings::features::load = false;
  settings::features::wirelessGame = false;
  if (options.scene == "main") options.scene = settings::features::perspective ? "real" : "scena";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PluginsReleasedAtExit plugins;
  std::string error;
  auto options = app::parseCommandLine({argv + 1, argv + argc}, error);
  if (!options) {
    std::cerr << "quorvath: " << error << "\n" << app::usage();
    return 2;
  }
  if (options->help) {
    std::cout << app::usage();
    return 0;
  }
  if (options->version) {
    std::cout << "quorvath " << QUORVATH_VERSION << "\n";
    return 0;
  }
  if (!options->dataDir.empty()) platform::folders::setData(options->dataDir);
  if (!options->configDir.empty()) platform::folders::setConfig(options->configDir);
  platform::prefs::open(platform::folders::config() / "preferences.json");
  if (options->seed) {
    platform::random::seed(*options->seed);
    engine::setEngineSeed(*options->seed);  // the computer's varied play repeats too
  }

  platform::termination::installHandler();
  // Stockfish takes longer to start than the window to open. Not for a script, whose frame
  // counts assume the engine's start as the screen makes it.
  if (!options->headless && options->script.empty()) scenes::startEngineAhead(options->scene);
  platform::log::info("Assets: " + platform::folders::assets().string());
  scenes::registerAll();
  core::setGameStore(std::make_shared<storage::FileGameStore>());
  // The window takes the main thread a while to open: slow pictures are made meanwhile. Not for
  // a script, which may still choose the language before the first frame.
  if (!options->headless && options->script.empty()) scenes::makeFirstPicturesAhead(options->scene);
  auto backend = makeBackend(options->headless, !options->script.empty(), options->scene);
  if (!backend) return 1;
  platform::Runtime runtime(*backend);
  scenes::preparePictures(*backend);
  services::analytics::followConsentStatus();
  settings::features::initialize();

  std::istringstream script;
  if (!options->script.empty()) {
    auto file = platform::readRegularFile(options->script, kLargestScript);
    if (file.outcome != platform::RegularFileRead::Outcome::read) {
      std::cerr << "quorvath: cannot read script " << options->script << ": " << file.why << "\n";
      return 2;
    }
    script.str(std::move(file.text));
  }
  if (!options->recordFile.empty() && !openRecordFile(*options)) return 2;
  if (!runtime.loadSceneNow(options->scene)) {
    std::cerr << "quorvath: unknown scene " << options->scene << "\n";
    return 2;
  }
  services::ScreenShots::install(runtime);
  if (options->script.empty()) {
    runtime.run();
    return 0;
  }
  app::ScriptRunner runner(runtime, std::cout, std::cerr);
  int code = runner.run(script);
  runtime.shutdown();
  return code;
}
