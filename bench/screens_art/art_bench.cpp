// What the game art costs when the game starts. The relief set is rendered through the window's
// offscreen 3D pass (under Xvfb that is Mesa's llvmpipe): the first set of a process also builds
// the six meshes and uploads them; later sets only render, read back and add the shadows. The
// flat pictures are drawn on the CPU. Run under a display: xvfb-run -a ./view_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/log.h"
#include "platform/offscreen_renderer.h"
#include "platform/sdl/window_backend.h"
#include "screens/art/board_picture.h"
#include "screens/art/button_pictures.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/piece_meshes.h"
#include "screens/art/piece_icons.h"
#include "screens/art/relief_pieces.h"
#include "screens/art/title_pictures.h"
#include "screens/art/turn_indicators.h"

namespace {

std::unique_ptr<platform::sdl::WindowBackend>& window() {
  static std::unique_ptr<platform::sdl::WindowBackend> backend = [] {
    platform::log::setEcho(false);
    return platform::sdl::createWindowBackend({.vsync = false, .audio = false});
  }();
  return backend;
}

// Pixels made, so that the work cannot be optimised away.
size_t makeSet(const std::array<platform::Sprite, screens::art::kPieceCodes>& set, platform::OffscreenRenderer* r) {
  size_t bytes = 0;
  for (const auto& sprite : set) bytes += sprite->make(r).rgba.size();
  return bytes;
}

void reliefSet(benchmark::State& state) {
  auto& backend = window();
  if (!backend) {
    state.SkipWithError("no display for a window");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(makeSet(screens::art::images3D(), &backend->offscreenRenderer()));
  state.counters["pieces"] = 12;
}

// Registered first, so that it runs first: meshes built and uploaded inside the timing.
void BM_ReliefSetFirstInProcess(benchmark::State& state) { reliefSet(state); }
BENCHMARK(BM_ReliefSetFirstInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReliefSet(benchmark::State& state) { reliefSet(state); }
BENCHMARK(BM_ReliefSet)->Unit(benchmark::kMillisecond);

// The six models as the first relief set builds them (the 3D board uses the same ones).
void BM_PieceModels(benchmark::State& state) {
  for (auto _ : state)
    for (int kind = 1; kind <= screens::art::kPieceKinds; ++kind)
      benchmark::DoNotOptimize(screens::art::buildPieceMesh(static_cast<screens::art::PieceKind>(kind)).indices.size());
}
BENCHMARK(BM_PieceModels)->Unit(benchmark::kMillisecond);

void BM_FlatSet(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(makeSet(screens::art::images2D(), nullptr));
}
BENCHMARK(BM_FlatSet)->Unit(benchmark::kMillisecond);

// The board, its two coordinate overlays, the buttons, eyes, promotion pictures, turn
// indicators and the title the menu shows.
void BM_InterfacePictures(benchmark::State& state) {
  using namespace screens::art;
  auto& backend = window();
  platform::OffscreenRenderer* r = backend ? &backend->offscreenRenderer() : nullptr;
  std::vector<platform::Sprite> sprites = {boardPicture(), coordinateLabels(true), coordinateLabels(false), buttImg2D(),
                                           buttImg3D(),    eyeOn(),          eyeOff(),           imageTitle()};
  for (const auto& p : promotionPictures2D()) sprites.push_back(p);
  for (bool relief : {false, true})
    for (bool white : {true, false}) sprites.push_back(turnIndicator(white, relief));
  for (auto _ : state) {
    size_t bytes = 0;
    for (const auto& s : sprites) bytes += s->make(r).rgba.size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_InterfacePictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
