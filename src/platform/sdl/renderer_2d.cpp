// The canvas pass: draw list building and batched drawing.
#include "platform/sdl/renderer_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/sdl/gl_program.h"

namespace platform::sdl {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D picture;
out vec4 fragColor;
void main() { fragColor = texture(picture, vUv) * vColor; }
)";

void findCanvases(GameObject& object, std::vector<std::pair<Canvas*, GameObject*>>& out) {
  if (!object.activeSelf() || object.destroyed()) return;
  if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->enabled()) {
    out.push_back({canvas, &object});
    return;  // a nested canvas draws as part of its parent, as hit tests see it
  }
  for (auto& c : object.children()) findCanvases(*c, out);
}

// Offsets of a text block of `size` inside a rectangle by alignment.
Vec2 alignedMin(const Rect& r, Vec2 size, TextAnchor a) {
  const int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - size.x) / 2 : r.x + r.width - size.x;
  float y = row == 0 ? r.y + r.height - size.y : row == 1 ? r.y + (r.height - size.y) / 2 : r.y;
  return {x, y};
}

}  // namespace

Renderer2D::~Renderer2D() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool Renderer2D::init() {
  program_ = buildProgram("canvas", kVertexShader, kFragmentShader);
  if (!program_) return false;
  screenUniform_ = glGetUniformLocation(program_, "screen");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

Color Renderer2D::tintOf(const Graphic& g, Color base) const {
  if (auto it = tints_.find(&g); it != tints_.end()) return base * it->second;
  return base;
}

void Renderer2D::collectTints(GameObject& object) {
  if (!object.activeSelf() || object.destroyed()) return;
  if (auto* s = object.getComponent<Selectable>(); s && s->enabled()) {
    if (Graphic* g = s->targetGraphic()) {
      auto [it, fresh] = tints_.try_emplace(g, s->currentTint());
      if (!fresh) it->second = it->second * s->currentTint();
    }
    if (auto* field = dynamic_cast<InputField*>(s); field && field->focused())
      if (Label* label = field->textComponent()) focusedFields_[label] = field;
  }
  for (auto& c : object.children()) collectTints(*c);
}

void Renderer2D::collect(GameObject& sceneRoot, GameObject& kept, Vec2 screenPixels, int64_t frame, double seconds) {
  vertices_.clear();
  batches_.clear();
  tints_.clear();
  focusedFields_.clear();
  scale_ = Canvas::scaleFactor(screenPixels);
  frame_ = frame;
  caretOn_ = std::fmod(seconds, 1.0) < 0.5;
  std::vector<std::pair<Canvas*, GameObject*>> canvases;
  findCanvases(kept, canvases);
  findCanvases(sceneRoot, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  for (auto& [canvas, object] : canvases)
    if (canvas->mode == Canvas::Mode::screenSpace) collectTints(*object);
  for (auto& [canvas, object] : canvases)
    if (canvas->mode == Canvas::Mode::screenSpace) visit(*object);
}

void Renderer2D::visit(GameObject& object) {
  if (!object.activeSelf() || object.destroyed()) return;
  for (auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) addImage(object, *image);
    else if (auto* label = dynamic_cast<const Label*>(c.get())) addLabel(object, *label);
  }
  for (auto& child : object.children()) visit(*child);
}

void Renderer2D::addQuad(const Texture& texture, const Mat3& toCanvas, const Vec2 local[4], Vec2 uvMin, Vec2 uvMax,
                         Color color, bool snapToPixels) {
  if (color.a <= 0) return;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = Vec2(toCanvas * glm::vec3(local[i], 1)) * scale_;
  if (snapToPixels) {
    // Text stays crisp when its texels land on whole pixels.
    Vec2 shift = glm::round(p[0]) - p[0];
    for (auto& q : p) q += shift;
  }
  // Texture rows run from the top: v = 0 is the upper edge.
  const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a});
  const uint32_t quad = static_cast<uint32_t>(vertices_.size() / 4 - 1);
  if (!batches_.empty() && batches_.back().serial == texture.serial) ++batches_.back().quadCount;
  else batches_.push_back({texture.id, texture.serial, quad, 1});
}

void Renderer2D::addImage(GameObject& object, const Image& image) {
  Rect r = object.rect().rect();
  const Color color = tintOf(image, image.color());
  const Sprite& sprite = image.sprite();
  const Texture& texture = sprite ? textures_.sprite(sprite) : textures_.white();
  const Mat3& m = object.rect().localToCanvas();
  if (sprite && image.preserveAspect() && sprite->width > 0 && sprite->height > 0 && r.height > 0) {
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  const float* border = sprite ? sprite->border : nullptr;
  const bool sliced = border && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0) &&
                      sprite->width > 0 && sprite->height > 0;
  if (!sliced) {
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    addQuad(texture, m, local, {0, 0}, {1, 1}, color);
    return;
  }
  // Nine slices: the corners keep their size (one sprite pixel per unit), edges and middle stretch.
  const float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
  float left = border[0], bottom = border[1], right = border[2], top = border[3];
  const float fitX = std::min(1.0f, r.width / std::max(left + right, 1e-3f));
  const float fitY = std::min(1.0f, r.height / std::max(bottom + top, 1e-3f));
  const float xs[4] = {r.x, r.x + left * fitX, r.x + r.width - right * fitX, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom * fitY, r.y + r.height - top * fitY, r.y + r.height};
  const float us[4] = {0, left / sw, 1 - right / sw, 1};
  const float vs[4] = {1, 1 - bottom / sh, top / sh, 0};  // v from the top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 local[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
      addQuad(texture, m, local, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color);
    }
}

void Renderer2D::addLabel(GameObject& object, const Label& label) {
  const Rect r = object.rect().rect();
  const Color color = tintOf(label, label.color());
  const LabelText* text = text_.labelText(label, scale_, r.size(), frame_);
  Vec2 size{0, 0}, min = alignedMin(r, size, label.alignment());
  if (text) {
    size = Vec2(static_cast<float>(text->texture.width), static_cast<float>(text->texture.height)) / scale_;
    min = alignedMin(r, size, label.alignment());
    const Vec2 local[4] = {min, {min.x, min.y + size.y}, min + size, {min.x + size.x, min.y}};
    addQuad(text->texture, object.rect().localToCanvas(), local, {0, 0}, {1, 1}, color, true);
  }
  if (auto it = focusedFields_.find(&label); it != focusedFields_.end() && caretOn_)
    addCaret(object, label, *it->second, text, min, size);
}

void Renderer2D::addCaret(GameObject& object, const Label& label, const InputField& field, const LabelText* text,
                          Vec2 textMin, Vec2 textSize) {
  const int pixels = text ? text->pixelSize : std::max(1, static_cast<int>(std::lround(label.fontSize() * scale_)));
  const float lineHeight = static_cast<float>(text_.lineHeight(pixels, label.bold())) / scale_;
  const std::string& s = label.text();
  const size_t caret = std::min(field.caret(), s.size());
  float x = textMin.x + text_.measurePixels(s.substr(0, caret), pixels, label.bold()).x / scale_;
  if (!text) x = textMin.x;
  float y0 = textMin.y + (textSize.y - lineHeight) / 2;
  if (!text) y0 = alignedMin(object.rect().rect(), {0, lineHeight}, label.alignment()).y;
  const float w = std::max(2.0f / scale_, lineHeight * 0.06f);
  const Vec2 local[4] = {{x, y0}, {x, y0 + lineHeight}, {x + w, y0 + lineHeight}, {x + w, y0}};
  addQuad(textures_.white(), object.rect().localToCanvas(), local, {0, 0}, {1, 1}, label.color());
}

void Renderer2D::draw(Vec2 screen) {
  drawnVertices_ = vertices_;
  drawnBatches_ = batches_;
  if (vertices_.empty() || !program_) return;
  const size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<uint32_t> indices(indexQuads_ * 6);
    for (uint32_t q = 0; q < indexQuads_; ++q) {
      const uint32_t b = q * 4, i = q * 6;
      indices[i] = b, indices[i + 1] = b + 1, indices[i + 2] = b + 2;
      indices[i + 3] = b, indices[i + 4] = b + 2, indices[i + 5] = b + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenUniform_, screen.x, screen.y);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
}

}  // namespace platform::sdl
