// World-space canvases: an interface tree laid on a plane of the 3D scene. Canvas units map to
// the canvas object's local x (right) and y (up), with the canvas rectangle's pivot on the
// object's origin; the plane faces the object's local +z. Touches reach such a canvas through
// the camera's ray; scripts tap its objects at their projected centres.
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

class Camera;
class Canvas;

// The first enabled camera on an active object of the open scene (then of the kept objects).
Camera* sceneCamera();
// The canvas an interface object belongs to (the nearest one above it, itself included).
GameObject* canvasObjectOf(GameObject& object);
// Local-to-world of a world-space canvas's units (canvas units as laid out: origin at the lower
// left of its rectangle).
Mat4 canvasUnitsToWorld(GameObject& canvasObject);
// Where the camera's ray through a screen point (pixels, origin lower left) meets the canvas
// plane, in canvas units; none when the ray runs parallel to it or the plane lies behind.
std::optional<Vec2> worldCanvasPoint(GameObject& canvasObject, const Camera& camera, Vec2 screenPoint);
// Where a world point appears on screen (pixels, origin lower left); none behind the camera.
std::optional<Vec2> projectToScreen(const Camera& camera, Vec3 world);
// The screen point of an interface object's centre, on a screen-space or a world-space canvas.
std::optional<Vec2> screenCentreOf(GameObject& object);

}  // namespace platform
