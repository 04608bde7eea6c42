#include "screens/game/model_carrier.h"

#include "platform/world_canvas.h"

namespace view {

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

platform::Vec3 ModelCarrier::positionOf(const platform::GameObject& piece) const { return piece.node().localPosition(); }

void ModelCarrier::place(platform::GameObject& piece, platform::Vec3 at) const { piece.node().setLocalPosition(at); }

}  // namespace view
