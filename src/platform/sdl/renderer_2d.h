// The canvas pass in pixels: the runtime's draw list (platform/draw_list.h) turned into textured,
// tinted quads. Pictures come from atlas pages, so that a draw call takes a long run of quads on
// one texture (quad_batches.h). The shader samples a single texture: a software renderer pays for every texture
// a shader could sample at every pixel, whichever one a quad uses. The quads are made every
// frame; the caller redraws only when they differ from the last ones drawn, and then only where
// they differ (screen_damage.h).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/draw_list.h"
#include "platform/geometry.h"
#include "platform/sdl/quad_batches.h"
#include "platform/sdl/screen_damage.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/widgets.h"

namespace platform::sdl {

class Renderer2D {
 public:
  Renderer2D(SpriteCache& sprites, TextCache& text) : sprites_(sprites), text_(text) {}
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;
  bool init();

  // Makes the quads of this frame's draw list.
  void collect(const DrawList& list, Vec2 screenPixels, int64_t frame);
  // The list differs from the one drawn last.
  bool changed() const { return quads_ != drawnQuads_; }
  // Where this frame's list differs from the one drawn last, on a screen of this size.
  Damage damage(Vec2 screenPixels) const;
  // Draws the list over what is on screen (no clear but for a backdrop) and remembers it as
  // drawn. With clips, only inside them, each cleared to the backdrop (or black) first unless
  // `underClips` says the caller has already put there what lies beneath (the kept 3D view).
  enum class UnderClips { clear, kept };
  void draw(Vec2 screenPixels, std::span<const PixelRect> clips = {}, UnderClips underClips = UnderClips::clear);
  size_t quadCount() const { return quads_.size(); }
  size_t batchCount() const { return batches_.batches.size(); }  // of the frame drawn last

 private:

  void build(const DrawList& list, Vec2 screenPixels);
  void addImage(const DrawItem& item);
  void addLabel(const DrawItem& item);
  void addCaret(const DrawItem& item, const LabelText* text, Vec2 textMin, Vec2 textSize);
  // A quad from four local corners (lower-left, upper-left, upper-right, lower-right) and a box of
  // the picture (0..1 across it, v = 0 at its upper edge).
  void addQuad(const TextureRegion& picture, const Mat3& toCanvas, const Vec2 local[4], Vec2 uvMin, Vec2 uvMax,
               Color color, bool snapToPixels = false);
  // The draw calls and vertices of the quads, made only for a frame that draws.
  void arrange(Vec2 screenPixels);
  void drawBatches() const;
  // The first quad when it is an opaque plain colour over the whole screen: drawn as a clear,
  // which costs a software renderer far less than shading every pixel.
  bool findBackdrop(Vec2 screenPixels);

  SpriteCache& sprites_;
  TextCache& text_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLint screenUniform_ = -1;
  size_t indexQuads_ = 0;

  // This frame's list and the one on screen.
  std::vector<DrawnQuad> quads_, drawnQuads_;
  QuadBatches batches_;
  std::vector<QuadVertex> vertices_;  // in drawing order, without the backdrop
  bool hasBackdrop_ = false;
  Color backdrop_;

  // Collect state.
  float scale_ = 1;
  int64_t frame_ = 0;
};

}  // namespace platform::sdl
