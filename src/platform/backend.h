// What a backend supplies to the runtime: the frame's input and length, drawing, pacing,
// screenshots and the sound pool. Backends: headless/ (no window) and sdl/ (window).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sprite.h"

namespace platform {

class Scene;
class GameObject;
class DrawList;
class SoundPool;

class Backend {
 public:
  virtual ~Backend() = default;
  // Polls the system's events into the input queue; may report focus changes and quit.
  virtual void beginFrame() = 0;
  // Real seconds the coming frame stands for.
  virtual double frameSeconds() = 0;
  // Draws the frame: the canvases as the runtime's draw list has them, and the 3D scene of the
  // open scene and the kept objects.
  virtual void render(Scene& scene, GameObject& kept, const DrawList& canvas) = 0;
  // Before endFrame: real seconds until a task, delayed call or caret blink of the open screen is
  // next due (0: the next frame; infinity: nothing is). A backend resting while nothing changes
  // sleeps no longer than this.
  virtual void setSecondsUntilDue(double /*seconds*/) {}
  // From now on rests while nothing changes, as the game does (a backend that can).
  virtual void restWhenIdle() {}
  // Waits for the next frame as the backend paces them.
  virtual void endFrame() = 0;
  virtual bool quitRequested() const = 0;
  // Focus changes since the last call: +1 gained, -1 lost, 0 none.
  virtual int takeFocusChange() { return 0; }
  // Writes a PNG of the current frame. False with a reason when it cannot.
  virtual bool screenshot(const std::filesystem::path& file, std::string& error) = 0;
  // The device's sound pool, or nullptr when there is no audio.
  virtual std::shared_ptr<SoundPool> soundPool() { return nullptr; }
  // Makes a sprite's picture now, so that the first frame showing it does not pay for it.
  virtual void prepareSprite(const Sprite&) {}
  // The script runner waits for other threads between frames; a backend can sleep instead.
  virtual void idleWhileWaiting() {}
  virtual bool headless() const = 0;
  // The system clipboard's text; without a window, one kept in the process (tests read it back).
  virtual void setClipboardText(const std::string& text) { clipboard_ = text; }
  virtual std::string clipboardText() const { return clipboard_; }
  // Files dropped on the window since the last call, oldest first.
  void dropFile(std::string path) { dropped_.push_back(std::move(path)); }
  std::vector<std::string> takeDroppedFiles() { return std::exchange(dropped_, {}); }

 private:
  std::string clipboard_;
  std::vector<std::string> dropped_;
};

}  // namespace platform
