/*
 * Runs frames without a window: beginFrame() fits the screen to the requested orientation until
 * resizeByUser() pins a size, and render() keeps a copy of the draw list and counts the frame.
 */
#include "platform/headless/headless_backend.h"

#include <chrono>
#include <thread>

#include "platform/screen.h"

namespace platform::headless {

HeadlessBackend::HeadlessBackend(int portraitWidth, int portraitHeight)
    : portraitWidth_(portraitWidth), portraitHeight_(portraitHeight) {
  screen::setSize(portraitWidth_, portraitHeight_);
}

void HeadlessBackend::resizeByUser(int width, int height) {
  userSized_ = true;
  portraitWidth_ = width;
  portraitHeight_ = height;
  screen::setSize(width, height);
}

void HeadlessBackend::beginFrame() {
  if (userSized_) return;
  bool landscape = screen::requestedOrientation() == Orientation::landscape;
  int w = landscape ? portraitHeight_ : portraitWidth_;
  int h = landscape ? portraitWidth_ : portraitHeight_;
  // Set only on a change: a 1080 x 1920 portrait screen becomes 1920 x 1080 in landscape.
  if (w != screen::width() || h != screen::height()) screen::setSize(w, h);
}

void HeadlessBackend::render(Scene&, GameObject&, const DrawList& canvas) {
  drawList_ = canvas;
  ++renderedFrames_;
}

int HeadlessBackend::takeFocusChange() {
  // Each change is handed over once; of several since the last call, only the latest is reported.
  int f = pendingFocus_;
  pendingFocus_ = 0;
  return f;
}

bool HeadlessBackend::screenshot(const std::filesystem::path&, std::string& error) {
  error = "screenshots need the window: run without --headless";
  return false;
}

void HeadlessBackend::idleWhileWaiting() {
  // Engine searches and network peers run on other threads; give them the core.
  std::this_thread::sleep_for(std::chrono::microseconds(500));
}

}  // namespace platform::headless
