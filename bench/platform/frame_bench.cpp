// One headless frame of a busy scene (500 objects, 50 running tasks), and a hit test over it.
#include <benchmark/benchmark.h>

#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/headless/headless_backend.h"
#include "platform/hit_test.h"
#include "platform/layout.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/task.h"
#include "platform/widgets.h"

namespace {

struct Spinner : platform::Component {
  int ticks = 0;
  void update() override { ++ticks; }
};

platform::Task pulse(platform::Ref<platform::Image> image) {
  for (float a = 0; image; a += 0.01f) {
    image->setColor(platform::Color::white().withAlpha(0.5f + 0.5f * std::sin(a)));
    co_await platform::nextFrame();
  }
}

// 8 x 8 board of cells with a piece each, plus panels of labels and buttons: 500 objects.
void buildBusyScene(platform::Scene& scene) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  auto& board = platform::addChild(canvas, "board");
  board.rect().setSizeDelta({800, 800});
  auto& grid = board.addComponent<platform::GridLayoutGroup>();
  grid.cellSize = {100, 100};
  grid.constraint = platform::GridLayoutGroup::Constraint::fixedColumnCount;
  grid.constraintCount = 8;
  // Counts the objects so far, canvas and board first: the 64 cells make 66, the pieces parent 67,
  // and the loop below adds 433 to reach 500. The controller comes on top.
  int made = 2;
  for (int i = 0; i < 64; ++i, ++made) {
    auto& cell = platform::addChild(board, std::to_string(i));
    cell.addComponent<platform::Image>();
  }
  auto& pieces = platform::addChild(canvas, "pieces");
  ++made;
  std::vector<platform::Image*> images;
  while (made < 500) {
    auto& o = platform::addChild(pieces, "p" + std::to_string(made));
    // 17 and 23 share no factor, so a position repeats only after 391 objects; at steps of 40 and
    // a size of 60, pieces on adjacent steps overlap.
    o.rect().setAnchoredPosition({static_cast<float>(made % 17) * 40, static_cast<float>(made % 23) * 40});
    o.rect().setSizeDelta({60, 60});
    if (made % 5 == 0) o.addComponent<platform::Label>().setText("x");
    else images.push_back(&o.addComponent<platform::Image>());
    if (made % 7 == 0) o.addComponent<Spinner>();
    ++made;
  }
  auto& controller = scene.createRoot("Main Camera").addComponent<Spinner>();
  // Needs at least 50 images: 86 of the 433 pieces are labels, which leaves 347.
  for (int t = 0; t < 50; ++t) controller.startTask(pulse(*images[static_cast<size_t>(t)]));
}

struct BusyRuntime {
  BusyRuntime() : backend(1080, 1920), runtime(backend) {
    platform::log::setEcho(false);
    platform::scenes::registerBuilder("busy", buildBusyScene);
    runtime.loadSceneNow("busy");
    // One frame before timing, so the first frame after the load stays out of the results.
    runtime.frame();
  }
  // Built before runtime because it is declared first, whatever order the constructor's list has.
  platform::headless::HeadlessBackend backend;
  platform::Runtime runtime;
};

void BM_HeadlessFrame(benchmark::State& state) {
  BusyRuntime busy;
  for (auto _ : state) busy.runtime.frame();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  BusyRuntime busy;
  platform::Vec2 centre = platform::screen::size() / 2.0f;
  size_t hits = 0;
  // Summing the hits keeps each result in use, so the calls cannot be optimised away.
  for (auto _ : state) hits += platform::hitTest(centre).size();
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
