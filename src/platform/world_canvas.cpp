/*
 * Converts between screen pixels, the 3D scene and the units of a canvas laid on a plane in it.
 * Both directions rest on canvasUnitsToWorld: worldCanvasPoint inverts its matrix to express a
 * ray's hit in canvas units, and screenCentreOf applies it before projecting through sceneCamera.
 * Where no point exists, the result is an empty optional.
 */
#include "platform/world_canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/canvas.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene3d.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Depth first, a parent before its children. An inactive object hides its whole subtree, while a
// disabled camera only passes the search on to the children.
Camera* firstCamera(GameObject& object) {
  if (!object.activeSelf() || object.destroyed()) return nullptr;
  if (auto* c = object.getComponent<Camera>(); c && c->enabled()) return c;
  for (auto& child : object.children())
    if (auto* c = firstCamera(*child)) return c;
  return nullptr;
}

}  // namespace

Camera* sceneCamera() {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) return nullptr;
  if (rt->scene())
    if (auto* c = firstCamera(rt->scene()->root())) return c;
  return firstCamera(rt->kept());
}

GameObject* canvasObjectOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->parent())
    if (o->getComponent<Canvas>()) return o;
  return nullptr;
}

Mat4 canvasUnitsToWorld(GameObject& canvasObject) {
  // Canvas units start at the rectangle's lower-left corner; the object's origin is its pivot.
  const Rect local = canvasObject.rect().rect();
  // The shift applies before the object's own transform: with a corner at (-400, -300), canvas
  // point (400, 300) lands on the object's origin.
  return glm::translate(canvasObject.node().worldMatrix(), Vec3(local.x, local.y, 0));
}

std::optional<Vec2> worldCanvasPoint(GameObject& canvasObject, const Camera& camera, Vec2 screenPoint) {
  Vec3 origin, direction;
  camera.screenRay(screenPoint, origin, direction);
  const Mat4 toWorld = canvasUnitsToWorld(canvasObject);
  const Vec3 planePoint = Vec3(toWorld[3]);
  const Vec3 normal = glm::normalize(glm::cross(Vec3(toWorld[0]), Vec3(toWorld[1])));
  const float facing = glm::dot(direction, normal);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  const float t = glm::dot(planePoint - origin, normal) / facing;
  if (t < 0) return std::nullopt;
  const Vec3 hit = origin + direction * t;
  return Vec2(glm::inverse(toWorld) * glm::vec4(hit, 1));
}

std::optional<Vec2> projectToScreen(const Camera& camera, Vec3 world) {
  const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(world, 1);
  // Dividing by a negative w would mirror a point behind the camera onto the screen.
  if (clip.w <= 0) return std::nullopt;
  return camera.ndcToScreen(Vec2(clip) / clip.w);
}

std::optional<Vec2> screenCentreOf(GameObject& object) {
  // The rectangles read below must come from a finished layout.
  if (Runtime* rt = Runtime::currentOrNull()) rt->ensureLayout();
  GameObject* canvasObject = canvasObjectOf(object);
  auto* canvas = canvasObject ? canvasObject->getComponent<Canvas>() : nullptr;
  const Vec2 centre = object.rect().canvasCenter();
  if (!canvas || canvas->mode == Canvas::Mode::screenSpace) return centre * Canvas::scaleFactor(screen::size());
  Camera* camera = sceneCamera();
  if (!camera) return std::nullopt;
  return projectToScreen(*camera, Vec3(canvasUnitsToWorld(*canvasObject) * glm::vec4(centre, 0, 1)));
}

}  // namespace platform
