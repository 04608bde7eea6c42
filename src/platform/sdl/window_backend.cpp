// The window backend: the frame's events, drawing and pacing over the window's parts.
#include "platform/sdl/window_backend.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <thread>
#include <vector>

#include "platform/folders.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "platform/log.h"
#include "platform/message_bus.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/input_translation.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/renderer_2d.h"
#include "platform/sdl/renderer_3d.h"
#include "platform/sdl/retained_frame.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_sound_pool.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/window.h"

namespace platform::sdl {
namespace {

// Every this many frames, textures of labels not drawn since, and of sprites and meshes that no
// longer exist, are let go.
constexpr int64_t kUnusedFrames = 600;
// A frame's share of the time for pictures made ahead of their first use.
constexpr std::chrono::milliseconds kPrepareBudget{6};

class SdlWindowBackend final : public WindowBackend {
 public:
  SdlWindowBackend(std::unique_ptr<Window> window, const WindowOptions& options)
      : window_(std::move(window)), offscreen_(renderer3d_), sprites_(&offscreen_), renderer2d_(sprites_, text_) {
    // The device opens while the first frame is made.
    if (options.audio) soundPool_ = SdlSoundPool::openInBackground();
    if (options.restWhenIdle) restWhenIdle();
    layout::setTextMeasurer([this](const std::string& text, float fontSize, bool bold) {
      // Layout units at one pixel per unit; the label draws at its scaled size.
      const int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
      return text_.measurePixels(text, pixels, bold) * (fontSize / static_cast<float>(pixels));
    });
    updateScreenSize();
  }

  ~SdlWindowBackend() override {
    if (wakerSet_) messages::setWaker({});
    layout::setTextMeasurer(nullptr);
    if (screensaverOff_ && screensaverWasOn_) SDL_EnableScreenSaver();
    if (soundPool_) soundPool_->release();
  }

  // Only what the first frame needs: the 3D program waits for the first mesh.
  bool init() { return text_.ok() && renderer2d_.init(); }

  void beginFrame() override {
    frameSeconds_ = pacer_.beginFrame();
    if (const int requests = screen::orientationRequests(); requests != orientationRequests_) {
      orientationRequests_ = requests;
      window_->sceneWants(screen::requestedOrientation());
    }
    window_->keepTurning();
    applyScreenSleep();
    SDL_Event e;
    std::vector<InputEvent> cancelled;
    eventsThisFrame_ = false;
    while (SDL_PollEvent(&e)) {
      eventsThisFrame_ = true;
      if (e.type == SDL_QUIT) quit_ = true;
      if (e.type == SDL_DROPFILE) {
        if (e.drop.file) dropFile(e.drop.file);
        SDL_free(e.drop.file);
        continue;
      }
      if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_->id()) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_->noteResize(e.window.data1, e.window.data2);
            // Touches later in the queue are in the new size.
            updateScreenSize();
            [[fallthrough]];
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focus_ = 1; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:  // not every window manager takes the focus away too
            focus_ = -1;
            input_.cancelAll(cancelled);
            break;
          case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
          default: break;
        }
        continue;
      }
      if (auto event = input_.translate(e)) input::queue(std::move(*event));
    }
    for (auto& c : cancelled) input::queue(std::move(c));
    updateScreenSize();
  }

  double frameSeconds() override { return frameSeconds_; }

  void render(Scene& scene, GameObject& kept, const DrawList& canvas) override {
    const WindowSize size = window_->drawableSize();
    const Vec2 pixels(static_cast<float>(size.width), static_cast<float>(size.height));
    const int64_t frame = frametime::frameCount();
    renderer3d_.collect(scene.root(), kept);
    renderer2d_.collect(canvas, pixels, frame);
    bool drawn = false;
    if (keepsPicture(size)) {
      const Update update = updateRetained(size, redraw_, Update::inWindow);
      drawn = update != Update::none || presentPending_;
      if (update == Update::inRetained && !presentPending_ && !windowParts_.empty()) {
        retained_.copyToWindow(windowParts_);
        ++stats_.framesCopiedInParts;
      } else if (update != Update::inWindow && drawn)
        retained_.copyToWindow();
      presentPending_ = false;
    } else if (redraw_ || renderer3d_.changed() || renderer2d_.changed()) {
      retained_.invalidate();
      view3d_.invalidate();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      drawFrame(size);
      stats_.lastPixelsDrawn = static_cast<long long>(size.width) * size.height;
      drawn = true;
    }
    redraw_ = false;
    if (drawn) {
      window_->swap();
      ++stats_.framesDrawn;
      framesUnchanged_ = 0;
    } else {
      ++stats_.framesSkipped;
      ++framesUnchanged_;
    }
    if (frame % kUnusedFrames == 0) {
      text_.collectGarbage(frame - kUnusedFrames);
      sprites_.collectGarbage();
      renderer3d_.collectGarbage();
    }
  }

  // Pictures asked for ahead of time are made after the first frame, in the time left over by
  // each frame, so that the window shows at once.
  void prepareSprite(const Sprite& sprite) override {
    if (sprite) toPrepare_.push_back(sprite);
  }
  void setSecondsUntilDue(double seconds) override { dueIn_ = seconds; }

  void restWhenIdle() override {
    restWhenIdle_ = true;
    // A message posted by another thread (a peer's move, a plug-in's or the engine's answer) ends
    // a rest.
    if (wakerSet_) return;
    if (const Uint32 type = SDL_RegisterEvents(1); type != static_cast<Uint32>(-1)) {
      messages::setWaker([type] {
        SDL_Event wake{};
        wake.type = type;
        SDL_PushEvent(&wake);
      });
      wakerSet_ = true;
    }
  }

  void endFrame() override {
    prepareSomeSprites();
    if (eventsThisFrame_) framesUnchanged_ = 0, afterDueWake_ = false;
    if (!restingNow()) {
      pacer_.waitForNextFrame();
      return;
    }
    if (dueIn_ <= 0) {
      // A task looks at something every frame: a third of the frames, each cut short by input.
      pacer_.waitForNextFrame();
      waitForEvent(2 * pacer_.period());
      return;
    }
    // Nothing changes by itself before the next task or delayed call is due: no frame until then,
    // or until input or a posted message comes.
    afterDueWake_ = !waitForEvent(dueIn_);
  }

  // Not in the first second (the window is still being mapped and shown, and its first pictures
  // are still being made), nor while pictures wait to be made. Otherwise after a few frames with
  // no input and nothing new to draw; after a wake for what fell due (a clock tick), one frame
  // for what that frame set going is enough.
  bool restingNow() const {
    if (!restWhenIdle_ || !toPrepare_.empty()) return false;
    if (!settled()) return false;
    return framesUnchanged_ >= (afterDueWake_ ? 1 : kFramesBeforeRest);
  }

  // Sleeps up to `seconds` (forever when infinite); true when an event or a posted message ended
  // it, which is left in the queue for the next frame. The next frame counts the whole wait.
  bool waitForEvent(double seconds) {
    const bool forever = !std::isfinite(seconds) || seconds > kLongestRest;
    const int ms = forever ? 0 : static_cast<int>(std::ceil(seconds * 1000));
    const bool woken = forever ? SDL_WaitEvent(nullptr) == 1 : SDL_WaitEventTimeout(nullptr, ms) == 1;
    pacer_.restedUntilNow();
    return woken;
  }
  bool quitRequested() const override { return quit_; }

  int takeFocusChange() override {
    int f = focus_;
    focus_ = 0;
    return f;
  }

  void setClipboardText(const std::string& text) override {
    if (SDL_SetClipboardText(text.c_str()) != 0) Backend::setClipboardText(text);
  }
  std::string clipboardText() const override {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }

  bool screenshot(const std::filesystem::path& file, std::string& error) override {
    return writePng(capture(), file, error);
  }

  ImageData capture() override {
    const WindowSize size = window_->drawableSize();
    if (keepsPicture(size)) {
      // The kept picture, as partial redraws left it: what the window shows.
      presentPending_ = updateRetained(size, redraw_, Update::inRetained) != Update::none || presentPending_;
      redraw_ = false;
      glFinish();
      return retained_.read();
    }
    // The back buffer is undefined after a swap: draw the last frame again and read it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawFrame(size);
    glFinish();
    return readFramebuffer(size.width, size.height);
  }

  // None once the device turned out to be missing; while it opens, the pool that will play.
  std::shared_ptr<SoundPool> soundPool() override {
    if (soundPool_ && soundPool_->device() == SdlSoundPool::Device::none) return nullptr;
    return soundPool_;
  }

  void idleWhileWaiting() override {
    SDL_PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  bool headless() const override { return false; }
  OffscreenRenderer& offscreenRenderer() override { return offscreen_; }

  RenderStats stats() const override {
    RenderStats s = stats_;
    s.textRenders = text_.renderCount();
    s.glyphRenders = text_.glyphRenderCount();
    s.spritesMade = sprites_.madeCount();
    s.quads = renderer2d_.quadCount();
    s.batches = renderer2d_.batchCount();
    return s;
  }

  void forceRedraw() override { redraw_ = true; }
  void resizeWindow(int width, int height) override { window_->resize(width, height); }

 private:
  void updateScreenSize() {
    const WindowSize w = window_->size(), d = window_->drawableSize();
    input_.setSizes(w.width, w.height, d.width, d.height);
    screen::setSize(d.width, d.height);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->handle()), &dpi, nullptr, nullptr) == 0 && dpi > 0)
      screen::setDpi(dpi * static_cast<float>(d.width) / static_cast<float>(std::max(1, w.width)));
  }

  void prepareSomeSprites() {
    if (stats_.framesDrawn == 0 || toPrepare_.empty()) return;
    const auto until = std::chrono::steady_clock::now() + kPrepareBudget;
    do {
      sprites_.sprite(toPrepare_.front());
      toPrepare_.pop_front();
    } while (!toPrepare_.empty() && std::chrono::steady_clock::now() < until);
  }

  // The screen-sleep setting: the screensaver stays off while a screen asks the screen never to
  // sleep, and comes back as it was when that screen closes.
  void applyScreenSleep() {
    const bool off = screen::neverSleep();
    if (off == screensaverOff_) return;
    if (off) {
      screensaverWasOn_ = SDL_IsScreenSaverEnabled() == SDL_TRUE;
      SDL_DisableScreenSaver();
    } else if (screensaverWasOn_) {
      SDL_EnableScreenSaver();
    }
    screensaverOff_ = off;
  }

  // A screen keeps its picture between frames, and the 3D view under its canvases apart, so that
  // a change of the canvases alone (a clock tick) draws only where they changed.
  // The very first frame goes straight to the window: the kept pictures' framebuffers and their
  // copies cost the software GL a few dozen milliseconds to set up, better spent after the window shows.
  // A 3D screen starts keeping its view once it has settled: its first second is all 3D work
  // (models, programs, the engine starting), better not slowed by the copies' set-up.
  bool keepsPicture(WindowSize size) {
    if (stats_.framesDrawn == 0 || !retained_.ensureSize(size.width, size.height)) return false;
    if (!renderer3d_.current().active) return true;
    return settled() && view3d_.ensureSize(size.width, size.height, true);
  }
  bool settled() const { return stats_.framesDrawn + stats_.framesSkipped >= kFramesBeforeSettled; }

  // Where a frame drew: nowhere (nothing changed), into the kept picture, or straight into the
  // window (a 3D view that moves: drawn whole anyway, it skips the copies, and the kept pictures
  // are made again once only the canvases change).
  enum class Update { none, inRetained, inWindow };

  // Brings the kept picture up to this frame's lists, only where they changed unless `whole`;
  // `allowed` says whether a moving 3D view may go straight to the window.
  Update updateRetained(WindowSize size, bool whole, Update allowed) {
    const Vec2 pixels(static_cast<float>(size.width), static_cast<float>(size.height));
    const bool with3D = renderer3d_.current().active;
    windowParts_.clear();
    if (with3D && renderer3d_.changed() && allowed == Update::inWindow) {
      view3d_.invalidate();
      retained_.invalidate();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      drawFrame(size);
      stats_.lastPixelsDrawn = static_cast<long long>(size.width) * size.height;
      return Update::inWindow;
    }
    if (with3D && (whole || !view3d_.valid() || renderer3d_.changed())) {
      view3d_.bindForDrawing();
      renderer3d_.drawCurrent(size.width, size.height);
      whole = true;
    }
    if (!whole && retained_.valid() && !renderer3d_.changed()) {
      const Damage damage = renderer2d_.damage(pixels);
      if (damage.none()) return Update::none;
      if (!damage.everything) {
        if (allowed == Update::inWindow && backBufferKeeps(damage.rects)) windowParts_ = damage.rects;
        if (with3D) view3d_.copyTo(retained_, damage.rects);
        else retained_.bindForDrawing();
        renderer2d_.draw(pixels, damage.rects, with3D ? Renderer2D::UnderClips::kept : Renderer2D::UnderClips::clear);
        ++stats_.framesPartial;
        stats_.lastPixelsDrawn = 0;
        for (const PixelRect& r : damage.rects) stats_.lastPixelsDrawn += r.area();
        return Update::inRetained;
      }
    }
    if (with3D) {
      view3d_.copyTo(retained_);
      renderer2d_.draw(pixels);
    } else {
      retained_.bindForDrawing();
      drawFrame(size);
    }
    stats_.lastPixelsDrawn = static_cast<long long>(size.width) * size.height;
    return Update::inRetained;
  }

  // Whether the window's back buffer still holds the last frame where this one changes, so that
  // only those parts need copying to it. The GL does not promise it (Xvfb's says nothing about
  // its buffers' age), so it is looked at, before the kept picture changes there; a window
  // whose buffers turn out not to keep their pixels is not asked again.
  bool backBufferKeeps(std::span<const PixelRect> rects) {
    if (backBufferMisses_ >= kBackBufferMissesBeforeGivingUp) return false;
    const bool keeps = retained_.windowShowsSameIn(rects);
    backBufferMisses_ = keeps ? 0 : backBufferMisses_ + 1;
    return keeps;
  }

  // Into the bound framebuffer.
  void drawFrame(WindowSize size) {
    renderer3d_.drawCurrent(size.width, size.height);
    renderer2d_.draw(Vec2(static_cast<float>(size.width), static_cast<float>(size.height)));
  }

  // Declared first so that it is destroyed last: every GL object below needs its context.
  std::unique_ptr<Window> window_;
  Renderer3D renderer3d_;
  FramebufferRenderer offscreen_;
  SpriteCache sprites_;
  TextCache text_;
  Renderer2D renderer2d_;
  RetainedFrame retained_;
  RetainedFrame view3d_;  // the 3D view alone, under the canvases
  FramePacer pacer_;
  InputTranslator input_;
  std::shared_ptr<SdlSoundPool> soundPool_;
  std::deque<Sprite> toPrepare_;
  double frameSeconds_ = 1.0 / 60.0;
  bool quit_ = false;
  bool redraw_ = true;
  // The kept picture changed without being copied to the window (a capture drew it).
  bool presentPending_ = false;
  // The parts of this frame to copy to the window, when not the whole picture.
  std::vector<PixelRect> windowParts_;
  int backBufferMisses_ = 0;
  static constexpr int kBackBufferMissesBeforeGivingUp = 3;
  int focus_ = 0;
  int orientationRequests_ = 0;
  bool screensaverOff_ = false, screensaverWasOn_ = false;
  RenderStats stats_;
  static constexpr int kFramesBeforeRest = 6;
  static constexpr long long kFramesBeforeSettled = 60;
  // Longer waits are waits for input only.
  static constexpr double kLongestRest = 24 * 3600;
  bool restWhenIdle_ = false;
  double dueIn_ = 0;
  bool eventsThisFrame_ = false;
  // The last rest ran until something fell due, with no input or message since.
  bool afterDueWake_ = false;
  bool wakerSet_ = false;
  int framesUnchanged_ = 0;  // frames since one drew or had input
};

}  // namespace

std::unique_ptr<WindowBackend> createWindowBackend(const WindowOptions& options) {
  const auto sizesFile = options.rememberSize ? folders::config() / "window.json" : std::filesystem::path();
  auto window = Window::open(options.title, options.width, options.height, options.vsync, sizesFile, options.orientation);
  if (!window) return nullptr;
  auto backend = std::make_unique<SdlWindowBackend>(std::move(window), options);
  if (!backend->init()) {
    log::error("The window's renderer does not start");
    return nullptr;
  }
  return backend;
}

}  // namespace platform::sdl
