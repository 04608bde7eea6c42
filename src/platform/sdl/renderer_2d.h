// The canvas pass in pixels: the runtime's draw list (platform/draw_list.h) turned into textured,
// tinted quads. Pictures come from atlas pages, and a draw call takes a run of quads over a few
// textures at once (each vertex names its texture unit): with a software renderer every call
// costs as much as hundreds of quads. The quads are made every frame; the caller redraws only
// when they differ from the last ones drawn.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/draw_list.h"
#include "platform/geometry.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/sprite_cache.h"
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
  bool changed() const { return vertices_ != drawnVertices_ || batches_ != drawnBatches_; }
  // Draws the list over what is on screen (no clear) and remembers it as drawn.
  void draw(Vec2 screenPixels);
  size_t quadCount() const { return vertices_.size() / 4; }
  size_t batchCount() const { return batches_.size(); }

 private:
  // Texture units one draw call may use. A software renderer samples every unit the shader
  // names for every pixel, so few: the sprite page, the text page and two more.
  static constexpr int kUnits = 4;
  struct Vertex {
    float x, y, u, v, r, g, b, a;
    uint32_t unit;
    bool operator==(const Vertex&) const = default;
  };
  struct Batch {
    std::array<const Texture*, kUnits> textures{};
    std::array<GLuint, kUnits> ids{};
    std::array<uint64_t, kUnits> serials{};  // as the textures were when the list was finished
    uint32_t textureCount = 0;
    uint32_t firstQuad = 0, quadCount = 0;
    bool operator==(const Batch&) const = default;
  };

  void build(const DrawList& list, Vec2 screenPixels);
  void addImage(const DrawItem& item);
  void addLabel(const DrawItem& item);
  void addCaret(const DrawItem& item, const LabelText* text, Vec2 textMin, Vec2 textSize);
  // A quad from four local corners (lower-left, upper-left, upper-right, lower-right) and a box of
  // the picture (0..1 across it, v = 0 at its upper edge).
  void addQuad(const TextureRegion& picture, const Mat3& toCanvas, const Vec2 local[4], Vec2 uvMin, Vec2 uvMax,
               Color color, bool snapToPixels = false);
  // The unit of a texture in the open batch, starting a new batch when the units are used up.
  uint32_t unitFor(const Texture& texture);

  SpriteCache& sprites_;
  TextCache& text_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLint screenUniform_ = -1;
  size_t indexQuads_ = 0;

  // This frame's list and the one on screen.
  std::vector<Vertex> vertices_, drawnVertices_;
  std::vector<Batch> batches_, drawnBatches_;

  // Collect state.
  float scale_ = 1;
  int64_t frame_ = 0;
};

}  // namespace platform::sdl
