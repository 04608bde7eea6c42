// The window backend with the frame pacer's wait left out: a frame's time is its own work.
#pragma once

#include "platform/backend.h"
#include "platform/sdl/window_backend.h"

namespace benchsupport {

// Forwards drawing and timing to a window it does not own, which must outlive it. Since the calls
// reach the real window, its own `stats()` still count the frames.
class UnpacedBackend : public platform::Backend {
 public:
  explicit UnpacedBackend(platform::sdl::WindowBackend& window) : window_(window) {}
  void beginFrame() override { window_.beginFrame(); }
  double frameSeconds() override { return window_.frameSeconds(); }
  void render(platform::Scene& scene, platform::GameObject& kept, const platform::DrawList& canvas) override {
    window_.render(scene, kept, canvas);
  }
  // Left empty on purpose: the window's `endFrame` is not called, and the wait goes with it.
  void endFrame() override {}
  // Closing the window does not end a run; the benchmark's iteration count does.
  bool quitRequested() const override { return false; }
  bool screenshot(const std::filesystem::path& file, std::string& error) override {
    return window_.screenshot(file, error);
  }
  bool headless() const override { return false; }
  void prepareSprite(const platform::Sprite& sprite) override { window_.prepareSprite(sprite); }
  void idleWhileWaiting() override { window_.idleWhileWaiting(); }

 private:
  platform::sdl::WindowBackend& window_;
};

}  // namespace benchsupport
