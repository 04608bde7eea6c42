// Window frames of a 2D scene of 300 images and 60 labels: with every label changing each frame,
// with the labels steady (no label pictures made again), and with nothing changing (nothing
// drawn). Counters per frame: textRenders, label pictures made again; glyphRenders, glyphs
// rendered with SDL_ttf (0 once every digit has been seen).
// Needs a display; with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/platform_sdl/platform_sdl_bench
// Frames are not paced here: the time is the frame's own work, the swap included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sdl/window_backend.h"
#include "platform/widgets.h"
#include "support/unpaced_backend.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

platform::Sprite checkerSprite(int index) {
  return platform::makeSprite("bench" + std::to_string(index), 64, 64, [index](platform::OffscreenRenderer*) {
    platform::ImageData image(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = image.pixel(x, y);
        const bool dark = ((x / (4 + index)) + (y / (4 + index))) % 2;
        p[0] = static_cast<uint8_t>(dark ? 60 : 220), p[1] = static_cast<uint8_t>(40 * index), p[2] = 120, p[3] = 255;
      }
    return image;
  });
}

struct Scene2D {
  std::vector<platform::Image*> images;
  std::vector<platform::Label*> labels;
};

// 300 images (a third of them sprites) in a 15 x 20 grid, 60 labels over them in a 5 x 12 grid.
void buildScene(platform::Scene& scene, Scene2D& out) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  std::vector<platform::Sprite> sprites;
  for (int i = 0; i < 4; ++i) sprites.push_back(checkerSprite(i));
  auto add = [&](const std::string& name, Vec2 lowerLeft, Vec2 size) -> GameObject& {
    auto& object = platform::addChild(canvas, name);
    object.rect().place({0, 0}, lowerLeft, size);
    return object;
  };
  for (int i = 0; i < 300; ++i) {
    auto& o = add("image" + std::to_string(i), {static_cast<float>(i % 15) * 60, static_cast<float>(i / 15) * 80},
                  {56, 76});
    auto& image = o.addComponent<platform::Image>();
    image.setColor(Color::rgba8(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), 180));
    if (i % 3 == 0) image.setSprite(sprites[static_cast<size_t>(i / 3) % sprites.size()]);
    out.images.push_back(&image);
  }
  for (int i = 0; i < 60; ++i) {
    auto& o = add("label" + std::to_string(i), {static_cast<float>(i % 5) * 180, static_cast<float>(i / 5) * 130},
                  {170, 60});
    auto& label = o.addComponent<platform::Label>();
    label.setText("Mossa " + std::to_string(i));
    label.setFontSize(28);
    out.labels.push_back(&label);
  }
}

enum class Change { labelsAndImages, imagesOnly, nothing };

void BM_Frame2D(benchmark::State& state, Change change) {
  platform::log::setEcho(false);
  auto window = platform::sdl::createWindowBackend({.vsync = false, .audio = false, .rememberSize = false});
  if (!window) {
    state.SkipWithError("no display for a window");
    return;
  }
  benchsupport::UnpacedBackend backend(*window);
  platform::Runtime runtime(backend);
  Scene2D scene;
  platform::scenes::registerBuilder("bench", [&](platform::Scene& s) { buildScene(s, scene); });
  runtime.loadSceneNow("bench");
  for (int i = 0; i < 5; ++i) runtime.frame();
  const auto before = window->stats();
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    if (change != Change::nothing)
      for (size_t i = 0; i < scene.images.size(); i += 6)
        scene.images[i]->setColor(Color::white().withAlpha(0.6f + 0.4f * std::sin(static_cast<float>(frame + i))));
    if (change == Change::labelsAndImages)
      for (size_t i = 0; i < scene.labels.size(); ++i) scene.labels[i]->setText(std::to_string(frame * 100 + i));
    runtime.frame();
  }
  const auto after = window->stats();
  const auto perFrame = benchmark::Counter::kAvgIterations;
  state.counters["textRenders"] = benchmark::Counter(static_cast<double>(after.textRenders - before.textRenders), perFrame);
  state.counters["glyphRenders"] =
      benchmark::Counter(static_cast<double>(after.glyphRenders - before.glyphRenders), perFrame);
  state.counters["drawn"] = benchmark::Counter(static_cast<double>(after.framesDrawn - before.framesDrawn), perFrame);
  state.counters["quads"] = static_cast<double>(after.quads);
  state.counters["batches"] = static_cast<double>(after.batches);
}

BENCHMARK_CAPTURE(BM_Frame2D, labelsChanging, Change::labelsAndImages)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Frame2D, labelsSteady, Change::imagesOnly)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Frame2D, nothingChanges, Change::nothing)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
