// The canvas pass: draw list building and batched drawing.
#include "platform/sdl/renderer_2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/canvas.h"
#include "platform/sdl/gl_program.h"

namespace platform::sdl {
namespace {

// Turns a draw list into tinted, textured quads and draws them in batches, each on one texture.
// collect() rebuilds quads_, where images, labels and carets all pass through addQuad(). changed()
// and damage() compare quads_ with drawnQuads_, so they must be asked before draw(), which
// overwrites the second with the first. draw() has arrange() pick out a backdrop and lay out the
// vertices, uploads them and runs the batches once, or once per clip. Until init() has succeeded
// with a GL context current, draw() only arranges and records the list.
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

// Offsets of a text block of `size` inside a rectangle by alignment.
Vec2 alignedMin(const Rect& r, Vec2 size, TextAnchor a) {
  // Anchors count in threes from the top row: value 5 gives column 2, row 1, the right edge at
  // middle height. y grows upwards, so row 0 is the one that adds the spare height.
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
  // The sampler stays on unit 0, the unit draw() makes active. glUniform1i acts on the program in
  // use, hence glUseProgram first.
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this element buffer, so draw() gets it by binding vao_ alone. It
  // does not remember the GL_ARRAY_BUFFER binding, which draw() sets again before uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  // The offsets below follow the field order of QuadVertex: position at float 0, uv at 2, colour
  // at 4. A change to that struct must be matched here and in the shader.
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void Renderer2D::collect(const DrawList& list, Vec2 screenPixels, int64_t frame) {
  frame_ = frame;
  // A page packed again while the quads were made moved pictures already listed: make them
  // again (the room is there now).
  for (int pass = 0; pass < 2; ++pass) {
    // Read before build(), because looking up sprites and texts is what can move the pages on.
    const uint64_t sprites = sprites_.atlas().generation(), text = text_.atlas().generation();
    build(list, screenPixels);
    if (sprites == sprites_.atlas().generation() && text == text_.atlas().generation()) break;
  }
}

void Renderer2D::arrange(Vec2 screenPixels) {
  hasBackdrop_ = findBackdrop(screenPixels);
  const size_t skip = hasBackdrop_ ? 1 : 0;
  batches_ = batchQuads(std::span<const DrawnQuad>(quads_).subspan(skip));
  vertices_.clear();
  for (uint32_t q : batches_.order) {
    // Batch order counts from after the backdrop: with one, entry 0 means quads_[1]. Copying in
    // that order makes each batch one unbroken run of vertices.
    const DrawnQuad& quad = quads_[q + skip];
    vertices_.insert(vertices_.end(), std::begin(quad.corners), std::end(quad.corners));
  }
}

bool Renderer2D::findBackdrop(Vec2 screen) {
  if (quads_.empty()) return false;
  const DrawnQuad& q = quads_.front();
  const TextureRegion white = sprites_.white();
  // Only the current white region is known to be plain; another picture could vary across the
  // quad.
  if (!white.texture || q.texture != white.texture->id || q.pixelsVersion != white.version) return false;
  const QuadVertex* c = q.corners;  // lower-left, upper-left, upper-right, lower-right
  for (int i = 1; i < 4; ++i)
    if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
  const bool upright = c[0].x == c[1].x && c[2].x == c[3].x && c[1].y == c[2].y && c[0].y == c[3].y;
  // A translucent quad needs what lies beneath it, and a turned one could pass the extent test
  // below yet leave the screen's corners bare.
  if (c[0].a < 1 || !upright) return false;
  // It must cover every pixel's centre.
  if (std::min(c[0].x, c[2].x) >= 0.5f || std::min(c[0].y, c[2].y) >= 0.5f ||
      std::max(c[0].x, c[2].x) <= screen.x - 0.5f || std::max(c[0].y, c[2].y) <= screen.y - 0.5f)
    return false;
  backdrop_ = {c[0].r, c[0].g, c[0].b, 1};
  return true;
}

void Renderer2D::build(const DrawList& list, Vec2 screenPixels) {
  quads_.clear();
  // Set before any item is added: addQuad() multiplies by it, and the label code divides by it.
  scale_ = Canvas::scaleFactor(screenPixels);
  for (const DrawItem& item : list.items()) {
    if (item.kind == DrawItem::Kind::image) addImage(item);
    else addLabel(item);
  }
}

void Renderer2D::addQuad(const TextureRegion& picture, const Mat3& toCanvas, const Vec2 local[4], Vec2 uvMin,
                         Vec2 uvMax, Color color, bool snapToPixels) {
  // What cannot be seen leaves no entry, so it causes no damage and no draw call.
  if (color.a <= 0 || !picture.texture) return;
  const Vec2 span = picture.uvMax - picture.uvMin;
  // The box comes in as shares of the picture and becomes a place on its page: for a picture from
  // 0.25 to 0.5, a share of 0.5 becomes 0.375.
  uvMin = picture.uvMin + uvMin * span;
  uvMax = picture.uvMin + uvMax * span;
  Vec2 p[4];
  // The third component 1 lets the matrix's translation apply; scale_ then turns canvas units into
  // pixels.
  for (int i = 0; i < 4; ++i) p[i] = Vec2(toCanvas * glm::vec3(local[i], 1)) * scale_;
  if (snapToPixels) {
    // Text stays crisp when its texels land on whole pixels.
    Vec2 shift = glm::round(p[0]) - p[0];
    // One shift for all corners keeps the size: a lower-left x of 10.3 moves everything by -0.3.
    for (auto& q : p) q += shift;
  }
  // Texture rows run from the top: v = 0 is the upper edge.
  const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  DrawnQuad& quad = quads_.emplace_back();
  quad.texture = picture.texture->id;
  // Lets the comparison of lists notice new pixels at an unchanged place in the texture.
  quad.pixelsVersion = picture.version;
  for (int i = 0; i < 4; ++i) quad.corners[i] = {p[i].x, p[i].y, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a};
}

void Renderer2D::addImage(const DrawItem& item) {
  const Rect& r = item.rect;
  const Sprite& sprite = item.sprite;
  // Without a sprite the white region takes the item's colour, which is the kind of quad
  // findBackdrop() looks for.
  const TextureRegion picture = sprite ? sprites_.sprite(sprite) : sprites_.white();
  const float* border = sprite ? sprite->border : nullptr;
  const bool sliced = border && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0) &&
                      sprite->width > 0 && sprite->height > 0;
  if (!sliced) {
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    addQuad(picture, item.toCanvas, local, {0, 0}, {1, 1}, item.color);
    return;
  }
  // Nine slices: the corners keep their size (one sprite pixel per unit), edges and middle stretch.
  const float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
  float left = border[0], bottom = border[1], right = border[2], top = border[3];
  // Borders shrink together when the rectangle is too small: 10 + 10 in a width of 15 gives 0.75,
  // so 7.5 each and no middle. The floor of 1e-3 avoids dividing by zero.
  const float fitX = std::min(1.0f, r.width / std::max(left + right, 1e-3f));
  const float fitY = std::min(1.0f, r.height / std::max(bottom + top, 1e-3f));
  const float xs[4] = {r.x, r.x + left * fitX, r.x + r.width - right * fitX, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom * fitY, r.y + r.height - top * fitY, r.y + r.height};
  const float us[4] = {0, left / sw, 1 - right / sw, 1};
  // Runs downwards while ys runs upwards: a bottom border of 4 in a sprite 16 high puts the second
  // value at 0.75.
  const float vs[4] = {1, 1 - bottom / sh, top / sh, 0};  // v from the top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Zero borders and a squeezed-out middle give slices without area.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 local[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
      addQuad(picture, item.toCanvas, local, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, item.color);
    }
}

void Renderer2D::addLabel(const DrawItem& item) {
  const Label& label = *item.label;
  const Rect& r = item.rect;
  const LabelText* text = text_.labelText(label, scale_, r.size(), frame_);
  // With no text the size stays zero, and this corner is where the caret goes.
  Vec2 size{0, 0}, min = alignedMin(r, size, label.alignment());
  if (text) {
    // From pixels to canvas units, which addQuad() scales back: 120 pixels at scale 2 are 60
    // units.
    size = Vec2(static_cast<float>(text->width), static_cast<float>(text->height)) / scale_;
    min = alignedMin(r, size, label.alignment());
    const Vec2 local[4] = {min, {min.x, min.y + size.y}, min + size, {min.x + size.x, min.y}};
    addQuad(text_.region(*text), item.toCanvas, local, {0, 0}, {1, 1}, item.color, true);
  }
  if (item.caret) addCaret(item, text, min, size);
}

void Renderer2D::addCaret(const DrawItem& item, const LabelText* text, Vec2 textMin, Vec2 textSize) {
  const Label& label = *item.label;
  // Without text to take it from, the pixel size is worked out here: font size 14 at scale 1.5
  // gives 21.
  const int pixels = text ? text->pixelSize : std::max(1, static_cast<int>(std::lround(label.fontSize() * scale_)));
  const float lineHeight = static_cast<float>(text_.lineHeight(pixels, label.bold())) / scale_;
  float x = textMin.x, y0 = 0;
  if (text) {
    // The caret stands after the text before it, measured in pixels and brought back to canvas
    // units.
    x += text_.measurePixels(item.text.substr(0, item.caretIndex), pixels, label.bold()).x / scale_;
    y0 = textMin.y + (textSize.y - lineHeight) / 2;
  } else {
    y0 = alignedMin(item.rect, {0, lineHeight}, label.alignment()).y;
  }
  const float w = std::max(2.0f / scale_, lineHeight * 0.06f);
  const Vec2 local[4] = {{x, y0}, {x, y0 + lineHeight}, {x + w, y0 + lineHeight}, {x + w, y0}};
  addQuad(sprites_.white(), item.toCanvas, local, {0, 0}, {1, 1}, label.color());
}

Damage Renderer2D::damage(Vec2 screen) const {
  if (!changed()) return {};
  return damageBetween(drawnQuads_, quads_, {0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)});
}

void Renderer2D::draw(Vec2 screen, std::span<const PixelRect> clips, UnderClips underClips) {
  arrange(screen);
  // Recorded even without a program, so changed() turns false either way.
  drawnQuads_ = quads_;
  if (!program_) return;
  const size_t quads = quads_.size();
  glBindVertexArray(vao_);
  // The indices depend only on the number of quads, so they are rebuilt only to grow, at least
  // doubling: 101 quads after 100 make room for 200. Quad 1 gets 4, 5, 6 and 4, 6, 7.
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Alpha has a source factor of one so that an opaque target stays opaque: 0.5 drawn over 1 gives
  // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenUniform_, screen.x, screen.y);
  glActiveTexture(GL_TEXTURE0);
  const Color clear = hasBackdrop_ ? backdrop_ : Color::black();
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  if (clips.empty()) {
    if (hasBackdrop_) glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    drawBatches();
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& r : clips) {
      // Set before clearing, since glClear heeds the scissor but not the viewport.
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      if (underClips == UnderClips::clear) glClear(GL_COLOR_BUFFER_BIT);
      glEnable(GL_BLEND);
      // The whole list is drawn for each clip and the scissor drops the rest, so every further
      // clip costs another full set of draw calls.
      drawBatches();
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(0);
}

void Renderer2D::drawBatches() const {
  for (const QuadBatch& b : batches_.batches) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // Batches count in quads, the offset in bytes: first 10 starts at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * 6 * sizeof(uint32_t)));
  }
}

}  // namespace platform::sdl
