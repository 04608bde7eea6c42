// The canvas pass: every screen-space canvas, in sorting order, drawn depth first (later children
// on top) as textured, tinted quads in as few draw calls as the textures allow. The draw list is
// built every frame; the caller redraws only when it differs from the last one drawn.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/textures.h"
#include "platform/widgets.h"

namespace platform::sdl {

class Renderer2D {
 public:
  Renderer2D(TextureCache& textures, TextCache& text) : textures_(textures), text_(text) {}
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;
  bool init();

  // Builds the draw list of the canvases under these roots. `seconds` drives the caret blink.
  void collect(GameObject& sceneRoot, GameObject& kept, Vec2 screenPixels, int64_t frame, double seconds);
  // The list differs from the one drawn last.
  bool changed() const { return vertices_ != drawnVertices_ || batches_ != drawnBatches_; }
  // Draws the list over what is on screen (no clear) and remembers it as drawn.
  void draw(Vec2 screenPixels);
  size_t quadCount() const { return vertices_.size() / 4; }
  size_t batchCount() const { return batches_.size(); }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
    bool operator==(const Vertex&) const = default;
  };
  struct Batch {
    GLuint texture;
    uint64_t serial;
    uint32_t firstQuad, quadCount;
    bool operator==(const Batch&) const = default;
  };

  void collectTints(GameObject& object);
  void visit(GameObject& object);
  void addImage(GameObject& object, const Image& image);
  void addLabel(GameObject& object, const Label& label);
  void addCaret(GameObject& object, const Label& label, const InputField& field, const LabelText* text,
                Vec2 textMin, Vec2 textSize);
  // A quad from four local corners (lower-left, upper-left, upper-right, lower-right) and a uv box.
  void addQuad(const Texture& texture, const Mat3& toCanvas, const Vec2 local[4], Vec2 uvMin, Vec2 uvMax,
               Color color, bool snapToPixels = false);
  Color tintOf(const Graphic& g, Color base) const;

  TextureCache& textures_;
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
  bool caretOn_ = false;
  std::unordered_map<const Graphic*, Color> tints_;
  std::unordered_map<const Label*, const InputField*> focusedFields_;
};

}  // namespace platform::sdl
