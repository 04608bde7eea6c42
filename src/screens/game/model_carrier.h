// The 3D screen's dragged pieces: a model follows the pointer over the board's plane, where the
// camera's ray through the pointer meets the highlight grid laid on the squares, raised a little
// while it is held so that it passes over the others.
#pragma once

#include "core/piece_drag.h"
#include "platform/object.h"

namespace screens::game {

class ModelCarrier : public core::PieceCarrier {
 public:
  // `grid`: an object on the world-space canvas over the squares (the cells' container).
  explicit ModelCarrier(platform::Ref<platform::GameObject> grid) : grid_(std::move(grid)) {}
  std::optional<platform::Vec3> pointerAt(const platform::GameObject& piece, platform::Vec2 pixels) const override;
  platform::Vec3 positionOf(const platform::GameObject& piece) const override;
  void place(platform::GameObject& piece, platform::Vec3 at) const override;
  void hold(platform::GameObject& piece, bool held) const override;
  // How high a held model floats, in board units (one square is one).
  static constexpr float kLift = 0.3f;

 private:
  platform::Ref<platform::GameObject> grid_;
  mutable const platform::GameObject* held_ = nullptr;
};

}  // namespace screens::game
