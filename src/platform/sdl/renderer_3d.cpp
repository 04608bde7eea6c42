// The perspective pass: mesh upload, scene collection and lit drawing.
#include "platform/sdl/renderer_3d.h"

#include <algorithm>
#include <optional>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <type_traits>

#include "platform/canvas.h"
#include "platform/log.h"
#include "platform/sdl/gl_program.h"
#include "platform/widgets.h"
#include "platform/world_canvas.h"

namespace platform::sdl {
namespace {

// One source for the three ways of lighting, picked by a define: per pixel (curved, shiny
// surfaces), per vertex (large flat ones: the software renderer spends most of a frame on their
// pixels, and a flat face's light barely changes across it), and unlit.
const char* kLighting = R"(
uniform vec4 baseColor;
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform float ambient;
uniform float specular;
uniform float shininess;
uniform vec3 cameraPosition;
vec3 lit(vec3 n, vec3 world) {
  vec3 l = normalize(-lightDirection);
  vec3 v = normalize(cameraPosition - world);
  float diffuse = max(dot(n, l), 0.0);
  float shine = diffuse > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), shininess) : 0.0;
  return baseColor.rgb * (ambient + diffuse * lightColor) + specular * shine * lightColor;
}
)";

// lit() is called from main() in the per-vertex variant, so kLighting has to stand ahead of this
// text in the joined source. Locations 0, 1 and 2 are the attribute slots that upload() fills.
const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in float alpha;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
#ifdef PER_PIXEL
out vec3 vNormal;
out vec3 vWorld;
out float vAlpha;
#else
out vec4 vColor;
#endif
void main() {
  vec4 world = model * vec4(position, 1.0);
  gl_Position = viewProjection * world;
#if defined(PER_PIXEL)
  vAlpha = alpha;
  vWorld = world.xyz;
  vNormal = normalMatrix * normal;
#elif defined(PER_VERTEX)
  vColor = vec4(lit(normalize(normalMatrix * normal), world.xyz), baseColor.a * alpha);
#else
  vColor = vec4(baseColor.rgb, baseColor.a * alpha);
#endif
}
)";

// Interpolation shortens a normal, so it is normalized again here: halfway between (1,0,0) and
// (0,1,0) it is (0.5,0.5,0), only about 0.71 long.
const char* kFragmentShader = R"(
out vec4 fragColor;
#ifdef PER_PIXEL
in vec3 vNormal;
in vec3 vWorld;
in float vAlpha;
void main() { fragColor = vec4(lit(normalize(vNormal), vWorld), baseColor.a * vAlpha); }
#else
in vec4 vColor;
void main() { fragColor = vColor; }
#endif
)";

// Both tables are indexed by the value of Shading, so their order has to follow the enum. No
// shader text tests UNLIT; that variant is what the #else branches leave.
constexpr const char* kShadingDefines[] = {"#define PER_PIXEL\n", "#define PER_VERTEX\n", "#define UNLIT\n"};
constexpr const char* kShadingNames[] = {"mesh lit per pixel", "mesh lit per vertex", "mesh unlit"};

// The unlit flag wins: a material with both flags set is drawn without light.
Renderer3D::Shading shadingOf(const Material& m) {
  if (m.unlit) return Renderer3D::Shading::unlit;
  return m.perVertexLight ? Renderer3D::Shading::perVertex : Renderer3D::Shading::perPixel;
}

// The object's first component of a type, if enabled.
template <class T>
T* activeComponent(GameObject& object) {
  T* t = object.getComponent<T>();
  return t && t->enabled() ? t : nullptr;
}

// The first enabled component of a type on an active object, depth first.
template <class T>
T* findFirst(GameObject& object) {
  // An inactive or destroyed object rules out its whole subtree, even children that are active
  // themselves.
  if (!object.activeSelf() || object.destroyed()) return nullptr;
  if (auto* c = activeComponent<T>(object)) return c;
  for (auto& child : object.children())
    if (auto* c = findFirst<T>(*child)) return c;
  return nullptr;
}

// Without a light the values of a default Light apply, so a scene that has none is still lit.
void setLight(Renderer3D::View& view, const Light* light) {
  Light defaults;
  const Light& l = light ? *light : defaults;
  view.lightDirection = l.direction;
  // Intensity is folded into the colour because the shader has no uniform for it. The ambient
  // share is passed on unscaled.
  view.lightColor = l.color * Color{l.intensity, l.intensity, l.intensity, 1};
  view.lightIntensity = l.intensity;
  view.ambient = l.ambient;
}

// The corners run from 0 to 1, so scaling by a rectangle's size and moving to its x and y lands
// exactly on it. Both triangles wind counter-clockwise seen from +z, where the normals point.
MeshHandle unitSquare() {
  auto m = std::make_shared<Mesh>();
  m->name = "world canvas square";
  m->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  m->normals.assign(4, Vec3(0, 0, 1));
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// A canvas's 2D affine transform as a 3D one in the canvas plane.
Mat4 planeMatrix(const Mat3& m) {
  // glm matrices are indexed by column. The 2D translation in column 2 moves to column 3, and
  // column 2 of the identity stays, so z passes through. With a translation of (5,7) and no
  // rotation or scale, the point (1,2,0) becomes (6,9,0).
  Mat4 out(1.0f);
  out[0] = glm::vec4(m[0][0], m[0][1], 0, 0);
  out[1] = glm::vec4(m[1][0], m[1][1], 0, 0);
  out[3] = glm::vec4(m[2][0], m[2][1], 0, 1);
  return out;
}

}  // namespace

// These are GL calls, so the context has to be current still when the renderer is destroyed.
Renderer3D::~Renderer3D() {
  for (auto& [key, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
  }
  for (auto& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

// A program is built when the first mesh that needs it is drawn, not before the first frame:
// most screens have none, and the software renderer takes long to compile one.
const Renderer3D::Program* Renderer3D::program(Shading shading) {
  Program& p = programs_[static_cast<size_t>(shading)];
  // A failed build is remembered, so a broken shader is compiled once and not again for each frame
  // that wants it.
  if (p.id || p.failed) return p.id ? &p : nullptr;
  // The #version line has to come first in GLSL, and the define has to precede the #ifdef tests in
  // both stages.
  const std::string head = std::string("#version 330 core\n") + kShadingDefines[static_cast<size_t>(shading)] + kLighting;
  p.id = buildProgram(kShadingNames[static_cast<size_t>(shading)], (head + kVertexShader).c_str(), (head + kFragmentShader).c_str());
  p.failed = p.id == 0;
  if (!p.id) return nullptr;
  // A uniform that the linked program does not use gets location -1, which glUniform calls ignore.
  // That lets one set of calls serve all three variants.
  p.model = glGetUniformLocation(p.id, "model");
  p.viewProjection = glGetUniformLocation(p.id, "viewProjection");
  p.normal = glGetUniformLocation(p.id, "normalMatrix");
  p.color = glGetUniformLocation(p.id, "baseColor");
  p.lightDirection = glGetUniformLocation(p.id, "lightDirection");
  p.lightColor = glGetUniformLocation(p.id, "lightColor");
  p.ambient = glGetUniformLocation(p.id, "ambient");
  p.specular = glGetUniformLocation(p.id, "specular");
  p.shininess = glGetUniformLocation(p.id, "shininess");
  p.camera = glGetUniformLocation(p.id, "cameraPosition");
  return &p;
}

// Also creates the unit square, though not its GPU copy, which upload() makes when an image first
// needs it.
bool Renderer3D::ensureProgram() {
  if (!quad_) quad_ = unitSquare();
  return program(Shading::perPixel) != nullptr;
}

const Renderer3D::GpuMesh* Renderer3D::upload(const MeshHandle& mesh) {
  auto it = meshes_.find(mesh.get());
  // The key is only an address, and a new mesh may be allocated where a dead one was. The weak
  // pointer has to lead back to this very mesh before the copy counts as its own. Contents are not
  // compared, so a mesh edited in place keeps its earlier copy.
  if (it != meshes_.end() && it->second.source.lock() == mesh) return &it->second;
  if (mesh->positions.empty() || mesh->indices.empty()) return nullptr;
  if (mesh->normals.size() != mesh->positions.size()) {
    log::warning("Mesh without a normal per position: " + mesh->name);
    return nullptr;
  }
  if (!mesh->alphas.empty() && mesh->alphas.size() != mesh->positions.size()) {
    log::warning("Mesh with alphas but not one per position: " + mesh->name);
    return nullptr;
  }
  // A stale entry at the same address hands over its GL objects, which are refilled below instead
  // of being leaked.
  GpuMesh g = it != meshes_.end() ? it->second : GpuMesh{};
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  std::vector<float> data;
  // Seven floats a vertex make 28 bytes: position at byte 0, normal at 12, alpha at 24. A mesh
  // without alphas gets 1 everywhere.
  constexpr GLsizei kStride = 7 * sizeof(float);
  data.reserve(mesh->positions.size() * 7);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vec3 p = mesh->positions[i], n = mesh->normals[i];
    const float a = mesh->alphas.empty() ? 1.0f : mesh->alphas[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, a});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be bound already. Drawing then needs the
  // vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Unbound so that a later element buffer binding elsewhere cannot change this vertex array.
  glBindVertexArray(0);
  g.source = mesh;
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  // A single vertex alpha under 1 sends the whole mesh to the blended pass.
  g.seeThrough = std::any_of(mesh->alphas.begin(), mesh->alphas.end(), [](float a) { return a < 1; });
  // Refilled buffers keep their GL names, so the serial is what makes items of the new upload
  // differ from the old ones, and changed() notice.
  g.serial = nextSerial_++;
  // Pointers to the values of an unordered_map survive rehashing, so the result holds until
  // collectGarbage() erases the entry.
  return &(meshes_[mesh.get()] = g);
}

// Checks the component but not whether the object is active; addItems() does that for its callers,
// and collectUnder() relies on the difference for its root.
void Renderer3D::addMesh(GameObject& object, View& view) {
  auto* r = activeComponent<MeshRenderer>(object);
  if (!r || !r->mesh) return;
  const GpuMesh* g = upload(r->mesh);
  if (!g) return;
  Item item;
  item.vao = g->vao;
  item.indexCount = g->indexCount;
  item.meshSerial = g->serial;
  // Matrix and material values are copied into the item, so a view can be compared with a later
  // one after the scene has moved on.
  item.model = object.node().worldMatrix();
  Material defaults;
  const Material& m = r->material ? *r->material : defaults;
  item.color = m.baseColor;
  item.specular = m.specular;
  item.shininess = m.shininess;
  item.shading = shadingOf(m);
  item.translucent = m.baseColor.a < 1 || g->seeThrough;
  view.items.push_back(item);
}

void Renderer3D::addItems(GameObject& object, View& view) {
  if (object.destroyed() || !object.activeSelf()) return;
  addMesh(object, view);
  for (auto& child : object.children()) addItems(*child, view);
}

void Renderer3D::addWorldImages(GameObject& object, const Mat4& unitsToWorld, View& view) {
  if (object.destroyed() || !object.activeSelf()) return;
  auto* image = activeComponent<Image>(object);
  // A fully transparent image adds nothing, but its children are still visited below.
  if (image && image->color().a > 0) {
    if (!quad_) quad_ = unitSquare();
    // The result needs no null test: the square has indices, a normal for each of its four
    // positions and no alphas, so upload() does not refuse it.
    const GpuMesh* g = upload(quad_);
    const Rect r = object.rect().rect();
    Item item;
    item.vao = g->vao;
    item.indexCount = g->indexCount;
    item.meshSerial = g->serial;
    // Read from the right: size the square, move it to the rectangle's corner, apply the canvas
    // transform, then go to world space. For a rectangle at (10,20) sized 100 by 50, the corner
    // (1,1,0) becomes (110,70,0) before the canvas transform.
    item.model = unitsToWorld * planeMatrix(object.rect().localToCanvas()) *
                 glm::scale(glm::translate(Mat4(1.0f), Vec3(r.x, r.y, 0)), Vec3(r.width, r.height, 1));
    item.color = image->color();
    item.shading = Shading::unlit;
    // Set even at full alpha: the blended pass culls no faces, so the image shows from behind too.
    item.translucent = true;
    view.items.push_back(item);
  }
  for (auto& child : object.children()) addWorldImages(*child, unitsToWorld, view);
}

void Renderer3D::addWorldCanvases(GameObject& root, View& view) {
  CanvasList canvases;
  findCanvases(root, canvases);
  for (auto& [canvas, object] : canvases)
    if (canvas->mode == Canvas::Mode::worldSpace) addWorldImages(*object, canvasUnitsToWorld(*object), view);
}

void Renderer3D::collect(GameObject& sceneRoot, GameObject& kept) {
  // Emptied before the search for a camera, so that a view without one holds no items from the
  // frame before.
  current_.items.clear();
  // The scene's own camera goes before one in the kept objects, and so does its light below.
  Camera* camera = findFirst<Camera>(sceneRoot);
  if (!camera) camera = findFirst<Camera>(kept);
  current_.active = camera != nullptr;
  if (!camera) return;
  current_.view = camera->viewMatrix();
  current_.projection = camera->projectionMatrix();
  current_.clearColor = camera->clearColor;
  current_.viewport = camera->viewport;
  Light* light = findFirst<Light>(sceneRoot);
  if (!light) light = findFirst<Light>(kept);
  setLight(current_, light);
  addItems(sceneRoot, current_);
  addItems(kept, current_);
  addWorldCanvases(sceneRoot, current_);
}

Renderer3D::View Renderer3D::collectUnder(GameObject& root, const Camera& camera, float aspect) {
  View v;
  v.active = true;
  v.view = camera.viewMatrix();
  // Built from the camera's fields with the caller's aspect, since the picture need not have the
  // screen's shape.
  v.projection = glm::perspective(glm::radians(camera.fieldOfViewDegrees), aspect, camera.nearPlane, camera.farPlane);
  v.clearColor = Color::clear();
  // The root is asked directly because findFirst() would give up on an inactive one.
  Light* light = activeComponent<Light>(root);
  for (size_t i = 0; !light && i < root.childCount(); ++i) light = findFirst<Light>(*root.child(i));
  setLight(v, light);
  // The root itself may be inactive (a template kept aside); its children still count.
  addMesh(root, v);
  for (auto& child : root.children()) addItems(*child, v);
  return v;
}

// Items hold vertex array names and do not keep meshes alive, so a view collected earlier must not
// be drawn once its meshes have been freed here.
void Renderer3D::collectGarbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer3D::draw(const View& view, int width, int height, float clearAlpha) {
  glViewport(0, 0, width, height);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, clearAlpha);
  glClearDepth(1.0);
  // glClear obeys the depth mask; with writes off the depth buffer would keep its old contents.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (view.items.empty()) return;
  const auto fw = static_cast<float>(width), fh = static_cast<float>(height);
  // Shares become pixels: x 0.5 and width 0.5 on a target 800 wide start at 400 and span 400. The
  // clear above covers the whole target, as the viewport does not limit it.
  glViewport(static_cast<GLint>(view.viewport.x * fw), static_cast<GLint>(view.viewport.y * fh),
             static_cast<GLsizei>(view.viewport.width * fw), static_cast<GLsizei>(view.viewport.height * fh));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  FrameUniforms frame;
  frame.viewProjection = view.projection * view.view;
  // The last column of the inverse view matrix is the camera's world position, which the specular
  // term needs.
  frame.camera = Vec3(glm::inverse(view.view)[3]);
  // Opaque items go first to fill the depth buffer, which then hides the see-through ones behind
  // them.
  drawItems(view, frame, drawOrder(view, false));
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that coverage adds up: 0.5 over an empty 0 gives 0.5, and 0.5
  // over that gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces are tested against depth but do not write it, or one could block another
  // drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  drawItems(view, frame, drawOrder(view, true));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, width, height);
}

// Opaque items lit per pixel first, near to far, so that the depth test drops what they hide
// before the software renderer shades it; then the cheaper ones. See-through items far to near,
// so that each blends over what is behind it.
std::vector<const Renderer3D::Item*> Renderer3D::drawOrder(const View& view, bool translucent) {
  std::vector<std::pair<float, const Item*>> byDepth;
  // Depth is taken at the item's origin, the last column of its model matrix, not at its nearest
  // point.
  for (const Item& item : view.items)
    if (item.translucent == translucent) byDepth.emplace_back((view.view * item.model[3]).z, &item);
  // View space looks down -z: the nearest item has the largest z.
  std::stable_sort(byDepth.begin(), byDepth.end(), [translucent](const auto& a, const auto& b) {
    if (translucent) return a.first < b.first;
    if (a.second->shading != b.second->shading) return a.second->shading < b.second->shading;
    return a.first > b.first;
  });
  std::vector<const Item*> order;
  order.reserve(byDepth.size());
  for (const auto& entry : byDepth) order.push_back(entry.second);
  return order;
}

void Renderer3D::useProgram(Shading shading, const View& view, FrameUniforms& frame) {
  const Program* p = program(shading);
  // Stored even when null, so that drawItems() skips the items of a program that failed to build.
  frame.current = p;
  if (!p) return;
  glUseProgram(p->id);
  const auto bit = 1u << static_cast<unsigned>(shading);
  // Uniform values stay with their program, so the blended pass can return to one without sending
  // them again. draw() starts each frame with no bits set.
  if (frame.set & bit) return;
  frame.set |= bit;
  glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &frame.viewProjection[0][0]);
  glUniform3f(p->lightDirection, view.lightDirection.x, view.lightDirection.y, view.lightDirection.z);
  glUniform3f(p->lightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
  glUniform1f(p->ambient, view.ambient);
  glUniform3f(p->camera, frame.camera.x, frame.camera.y, frame.camera.z);
}

void Renderer3D::drawItems(const View& view, FrameUniforms& frame, const std::vector<const Item*>& items) {
  // Starts empty, which equals no shading, so the first item always selects its program.
  std::optional<Shading> shading;
  for (const Item* item : items) {
    if (item->shading != shading) {
      shading = item->shading;
      useProgram(item->shading, view, frame);
    }
    const Program* p = frame.current;
    if (!p) continue;
    glUniformMatrix4fv(p->model, 1, GL_FALSE, &item->model[0][0]);
    if (p->normal >= 0) {
      // The inverse transpose keeps normals upright under uneven scale. Stretching x by 2 turns
      // the tangent (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0), still at right
      // angles.
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item->model)));
      glUniformMatrix3fv(p->normal, 1, GL_FALSE, &normal[0][0]);
    }
    glUniform4f(p->color, item->color.r, item->color.g, item->color.b, item->color.a);
    glUniform1f(p->specular, item->specular);
    // GLSL leaves pow(0, 0) undefined, so the exponent is kept at 1 or more.
    glUniform1f(p->shininess, std::max(item->shininess, 1.0f));
    glBindVertexArray(item->vao);
    glDrawElements(GL_TRIANGLES, item->indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

void Renderer3D::drawCurrent(int width, int height) {
  // Remembered with or without a camera, so changed() stays false until a collect() gives a
  // different view.
  drawn_ = current_;
  if (current_.active) {
    draw(current_, width, height);
  } else {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

}  // namespace platform::sdl
