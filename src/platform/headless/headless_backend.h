// The backend without a window: a fixed screen, a fixed 1/60 s step, no pixels. It keeps the
// frame's draw list, so tests can ask what is drawn where; it still honours orientation
// requests, and waits politely when the script runner waits for a thread.
// Implements: beginFrame (orientation), frameSeconds, render (keeps the list, counts), endFrame,
// screenshot (refuses).
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/draw_list.h"
#include "platform/sound_pool.h"

namespace platform::headless {

class HeadlessBackend : public Backend {
 public:
  // The portrait size; a landscape scene swaps it.
  explicit HeadlessBackend(int portraitWidth = 1080, int portraitHeight = 1920);

  void beginFrame() override;
  double frameSeconds() override { return 1.0 / 60.0; }
  void render(Scene& scene, GameObject& kept, const DrawList& canvas) override;
  void endFrame() override {}
  bool quitRequested() const override { return false; }
  int takeFocusChange() override;
  bool screenshot(const std::filesystem::path& file, std::string& error) override;
  std::shared_ptr<SoundPool> soundPool() override { return soundPool_; }
  void idleWhileWaiting() override;
  bool headless() const override { return true; }

  // Tests: a sound pool to hand out, and focus changes to report.
  void setSoundPool(std::shared_ptr<SoundPool> pool) { soundPool_ = std::move(pool); }
  void simulateFocus(bool focused) { pendingFocus_ = focused ? 1 : -1; }
  long long renderedFrames() const { return renderedFrames_; }
  // The screen resized as a desktop window by its user: the size stands, whatever the scene's
  // orientation asks, until the next resize.
  void resizeByUser(int width, int height);
  // What the last rendered frame drew on its canvases.
  const DrawList& drawList() const { return drawList_; }

 private:
  int portraitWidth_, portraitHeight_;
  bool userSized_ = false;
  long long renderedFrames_ = 0;
  DrawList drawList_;
  int pendingFocus_ = 0;
  std::shared_ptr<SoundPool> soundPool_;
};

}  // namespace platform::headless
