// uiGame3D: the controller of the 3D game screen "real". It keeps every rule of uiGame and
// replaces what draws: piece models under a board node that turns, a highlight grid on a
// world-space canvas laid over the squares, the move animation in board units, promotion and
// model replacement, the animated board turn, and the landscape screen with its camera.
#pragma once

#include <array>
#include <vector>

#include "core/ui_game.h"
#include "platform/mesh.h"
#include "platform/scene3d.h"

namespace screens::game {

class uiGame3D : public core::uiGame {
 public:
  // The camera's place once the banner area is known.
  static constexpr platform::Vec3 kCameraPosition{0, 7.67f, -4.68f};
  static constexpr int kTurnSteps = 18;
  static constexpr float kTurnStepDegrees = 10;

  // ---- scene objects
  // The models by kind - 1 (pawn, bishop, knight, rook, queen, king): each template makes a node
  // whose third axis is the board's up, with a MeshRenderer somewhere below it.
  std::array<platform::Template, 6> pawnModels{};
  platform::MaterialHandle whiteMaterial, blackMaterial;
  ObjectRef pivotChessboard;  // the pieces hang under it; its parent is the board node that turns
  float modelSize = 0.52f;
  float pawnSize = 0.9f;
  float semiCellSize = 0.5f;
  Ref<platform::GameObject> canvasRect;  // the screen canvas fitted to the banner
  ObjectRef mainCameraTran;              // the camera

  // ---- state
  std::vector<ObjectRef> pawns3D;
  bool alreadyRotating = false;

  // ---- slots
  void awake() override;
  void start() override;
  void startNewGame() override;
  void promuovi(int ID1, int c2, int r2, char pw) override;
  void replacePiece(int ID, int content) override;
  void createUIElements(bool makeThreeDim, bool create) override;
  platform::Task moveOnScreen(int ID1, int ID2, Pedina pedina, std::string move, bool timeDirection) override;
  void changeViewButton(int view) override;
  void dump(platform::DumpLines& out) const override;

  // The captured-piece hook of this screen: no counters are shown.
  void deadPawn(bool reset, int type, bool inc);
  // The banner has loaded: the canvas leaves it room, the camera takes its place.
  void bannerLoaded(float bannerHeight);

  // Where the piece on [col, riga] stands under `pivotChessboard`.
  platform::Vec3 modelPosition(int col, int riga) const;
  // The board node's turn about the vertical, in degrees (0 from white's side).
  float boardTurnDegrees() const;
  // The turn angles of the steps of the board turns that ran (tests).
  const std::vector<float>& turnSteps() const { return turnSteps_; }

 protected:
  void setPieceShown(int id, bool shown) override;
  platform::GameObject* pieceObject(int id) const override { return model(id); }
  void placePiecesOnTheirSquares() override;
  void showBrowsedBoard(const core::Board* shown) override;

 private:
  platform::GameObject* model(int id) const;
  platform::GameObject* boardNode() const;
  platform::GameObject& makeModel(int kind, platform::MaterialHandle material);
  void turnBoard(float degrees);
  platform::Task boardTurnTask(float stepDegrees);
  void destroyModels();
  void buildCells();

  std::vector<ObjectRef> browsedModels_;  // the browsed position's models, while browsing
  float boardTurn_ = 0;  // degrees the board node stands turned
  std::vector<float> turnSteps_;
};

// The material of a model (the first MeshRenderer below it), and setting it on every one.
platform::MaterialHandle materialOf(const platform::GameObject& model);
void setMaterial(platform::GameObject& model, const platform::MaterialHandle& material);

}  // namespace screens::game
