/*
 * Turns pointer pixels into a position in the space of the dragged piece's parent, and moves the
 * model there. pointerAt and positionOf both answer on the plane z = 0, and place adds the lift
 * last, so the height does not build up from one drag step to the next.
 */
#include "screens/game/model_carrier.h"

#include "platform/world_canvas.h"

namespace screens::game {

std::optional<platform::Vec3> ModelCarrier::pointerAt(const platform::GameObject& piece, platform::Vec2 pixels) const {
  platform::GameObject* grid = grid_.get();
  platform::GameObject* canvas = grid ? platform::canvasObjectOf(*grid) : nullptr;
  platform::Camera* camera = platform::sceneCamera();
  const platform::GameObject* parent = piece.parent();
  if (!canvas || !camera || !parent) return std::nullopt;
  const auto units = platform::worldCanvasPoint(*canvas, *camera, pixels);
  if (!units) return std::nullopt;
  const glm::vec4 world = platform::canvasUnitsToWorld(*canvas) * glm::vec4(*units, 0, 1);
  platform::Vec3 local = platform::Vec3(glm::inverse(parent->node().worldMatrix()) * world);
  local.z = 0;  // the models stand on their parent's plane; the grid floats just over it
  return local;
}

namespace {
// The pivot's third axis points down into the board.
constexpr platform::Vec3 kUp{0, 0, -1};
}  // namespace

platform::Vec3 ModelCarrier::positionOf(const platform::GameObject& piece) const {
  platform::Vec3 at = piece.node().localPosition();
  at.z = 0;
  return at;
}

void ModelCarrier::place(platform::GameObject& piece, platform::Vec3 at) const {
  piece.node().setLocalPosition(at + (held_ == &piece ? kUp * kLift : platform::Vec3(0)));
}

void ModelCarrier::hold(platform::GameObject& piece, bool held) const {
  // held_ must change before place reads it. Taking the piece up puts it at z = -0.3 and letting
  // go returns it to 0, with x and y unchanged.
  const platform::Vec3 at = positionOf(piece);
  held_ = held ? &piece : nullptr;
  place(piece, at);
}

}  // namespace screens::game
