// The 3D screen's slots: building the models and cells, promotion and replacement, the board
// turn, the screen set-up and the dump. The move animation is in move_animation_3d.cpp.
#include "screens/game/ui_game_3d.h"

#include <algorithm>
#include <memory>

#include <cmath>

#include "platform/canvas.h"
#include "platform/frame_time.h"
#include "platform/layout.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/task.h"
#include "settings/game_options.h"
#include "screens/game/model_carrier.h"
#include "settings/lang.h"

namespace screens::game {

using core::cellColor;
using platform::GameObject;
using platform::Vec3;
using settings::Lang;

namespace {

constexpr Vec3 kThirdAxis{0, 0, 1};
constexpr Vec3 kWorldUp{0, 1, 0};

platform::MeshRenderer* firstRenderer(const GameObject& o) {
  if (auto* r = const_cast<GameObject&>(o).getComponent<platform::MeshRenderer>()) return r;
  for (auto& child : o.children())
    if (auto* r = firstRenderer(*child)) return r;
  return nullptr;
}

// A renderer with a see-through material (the contact shadow) keeps it.
void setMaterialBelow(GameObject& o, const platform::MaterialHandle& material) {
  if (auto* r = o.getComponent<platform::MeshRenderer>(); r && !(r->material && r->material->baseColor.a < 1))
    r->material = material;
  for (auto& child : o.children()) setMaterialBelow(*child, material);
}

// The turn about the third axis a model stands with: knights face the far side, kings cross-on.
float standingTurn(int kind, bool white) {
  if (kind == core::cavallo) return white ? -90.0f : 90.0f;
  if (kind == core::re) return 90.0f;
  return 0;
}

}  // namespace

platform::MaterialHandle materialOf(const GameObject& model) {
  auto* r = firstRenderer(model);
  return r ? r->material : nullptr;
}

void setMaterial(GameObject& model, const platform::MaterialHandle& material) { setMaterialBelow(model, material); }

void uiGame3D::awake() {
  ui2DMode = false;
  // A dragged model slides over the squares under the pointer.
  pieceDrag.setCarrier(std::make_shared<ModelCarrier>(gridCells));
  uiGame::awake();
}

void uiGame3D::start() {
  platform::screen::requestOrientation(platform::Orientation::landscape);
  if (mainCameraTran) {
    mainCameraTran->node().setLocalPosition(kCameraPosition);
  }
  // The 3D screen's banner handler, handed to the ads controller by the 2D start-up routine.
  bannerLoadedHandler = [this] {
    float h = 0;
    if (auto* rt = platform::Runtime::currentOrNull(); rt && rt->scene())
      for (auto* ads : rt->scene()->findWithTag("ads")) {
        rt->ensureLayout();
        h = ads->rect().height();
        break;
      }
    bannerLoaded(h);
  };
  uiGame::start();
  if (gameOptions && gameOptions->rotateChessboardToggle)
    gameOptions->rotateChessboardToggle->gameObject().setActive(!extraFeatures.isCpuPlaying);
}

void uiGame3D::bannerLoaded(float bannerHeight) {
  if (canvasRect) {
    // The height becomes 900 - h with the anchors kept: the size delta takes up the difference.
    auto& r = canvasRect->rect();
    platform::Runtime::current().ensureLayout();
    const float anchoredSpan = r.height() - r.sizeDelta().y;
    r.setSizeDelta({r.sizeDelta().x, platform::kReferenceShortSide - bannerHeight - anchoredSpan});
  }
  if (mainCameraTran) mainCameraTran->node().setLocalPosition(kCameraPosition);
}

void uiGame3D::destroyModels() {
  for (auto& m : pawns3D)
    if (m) platform::destroy(m.get());
  pawns3D.assign(64, {});
}

void uiGame3D::startNewGame() {
  destroyModels();
  uiGame::startNewGame();
}

Vec3 uiGame3D::modelPosition(int col, int riga) const {
  return {(7.0f - 2.0f * static_cast<float>(col)) * semiCellSize, (2.0f * static_cast<float>(riga) - 7.0f) * semiCellSize, 0};
}

GameObject* uiGame3D::model(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= pawns3D.size()) return nullptr;
  return pawns3D[static_cast<size_t>(id)].get();
}

GameObject* uiGame3D::boardNode() const { return pivotChessboard ? pivotChessboard->parent() : nullptr; }

void uiGame3D::setPieceShown(int id, bool shown) {
  if (auto* m = model(id)) m->setActive(shown);
}

void uiGame3D::placePiecesOnTheirSquares() {
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga)
      if (auto* m = model(boardIDs[col][riga])) m->node().setLocalPosition(modelPosition(col, riga));
}

GameObject& uiGame3D::makeModel(int kind, platform::MaterialHandle material) {
  const auto& templ = pawnModels[static_cast<size_t>(kind - 1)];
  GameObject& m = templ ? platform::instantiate(templ, pivotChessboard.get())
                        : platform::addChild(*pivotChessboard, "model");
  const float scale = modelSize * (kind == core::pedone ? pawnSize : 1.0f);
  m.node().setLocalScale({scale, scale, scale});
  m.node().setLocalRotation(platform::Quat(1, 0, 0, 0));
  setMaterial(m, material);
  return m;
}

void uiGame3D::buildCells() {
  for (auto& column : caselle)
    for (auto& c : column)
      if (c) platform::destroy(c.get());
  if (!gridCells || !frame) return;
  platform::Runtime::current().ensureLayout();
  const float side = gridCells->rect().width() / 8.0f;
  for (int riga = 7; riga >= 0; --riga)
    for (int col = 0; col < 8; ++col) {
      GameObject& c = platform::instantiate(frame, gridCells.get());
      auto& r = c.rect();
      r.setAnchors({1, 1}, {1, 1});
      r.setPivot({1, 1});
      r.setSizeDelta({side, side});
      r.setAnchoredPosition({(static_cast<float>(riga) - 7) * side, -static_cast<float>(col) * side});
      r.setLocalScale(1.0f);
      if (auto* img = c.getComponent<platform::Image>()) img->setColor(platform::Color::rgba8(255, 255, 255, 0));
      c.setName(std::string{static_cast<char>('0' + col), static_cast<char>('0' + riga)});
      caselle[col][riga] = c.ref();
    }
}

// The browsed position stands in models of its own; the match's models hide meanwhile and come
// back as the match has them (a piece taken while browsing stays off the board).
void uiGame3D::showBrowsedBoard(const core::Board* shown) {
  for (auto& m : browsedModels_)
    if (m) platform::destroy(m.get());
  browsedModels_.clear();
  for (size_t id = 0; id < pawns3D.size(); ++id) {
    if (!pawns3D[id]) continue;
    bool onBoard = false;
    for (auto& column : boardIDs) onBoard = onBoard || std::find(column.begin(), column.end(), static_cast<int>(id)) != column.end();
    pawns3D[id]->setActive(!shown && onBoard);
  }
  if (!shown || !pivotChessboard) return;
  for (int riga = 0; riga < 8; ++riga)
    for (int col = 0; col < 8; ++col) {
      const Pedina p = core::getInfo(col, riga, (*shown)[col][riga]);
      if (p.tipo < 1 || p.tipo > 6) continue;
      GameObject& m = makeModel(p.tipo, p.colore == core::bianco ? whiteMaterial : blackMaterial);
      m.node().setLocalPosition(modelPosition(col, riga));
      if (float turn = standingTurn(p.tipo, p.colore == core::bianco); turn != 0) m.node().rotate(kThirdAxis, turn);
      m.setName("browsed");
      browsedModels_.push_back(m.ref());
    }
}

void uiGame3D::createUIElements(bool /*makeThreeDim*/, bool /*create*/) {
  buildCells();
  // A second call rebuilds instead of stacking a second set of models.
  destroyModels();
  if (!pivotChessboard) return;
  int id = 0;
  for (int riga = 0; riga < 8; ++riga)
    for (int col = 0; col < 8; ++col) {
      const Pedina p = core::getInfo(col, riga, board[col][riga]);
      if (p.tipo < 1 || p.tipo > 6) {
        boardIDs[col][riga] = -1;
        continue;
      }
      GameObject& m = makeModel(p.tipo, p.colore == core::bianco ? whiteMaterial : blackMaterial);
      m.node().setLocalPosition(modelPosition(col, riga));
      if (float turn = standingTurn(p.tipo, p.colore == core::bianco); turn != 0) m.node().rotate(kThirdAxis, turn);
      m.setName(std::to_string(id));
      pawns3D[static_cast<size_t>(id)] = m.ref();
      boardIDs[col][riga] = id++;
    }
}

void uiGame3D::promuovi(int ID1, int c2, int r2, char pw) { uiGame::promuovi(ID1, c2, r2, pw); }

void uiGame3D::replacePiece(int ID, int content) {
  GameObject* old = model(ID);
  if (!old || content < 1 || content > 12 || !pivotChessboard) return;
  const int k = static_cast<int>(std::floor((content - 1) * 0.5));
  GameObject& m = makeModel(k + 1, materialOf(*old));
  m.node().setLocalPosition(old->node().localPosition());
  // The promoting side is the one not to move: a knight faces the far side of its own colour.
  if (k + 1 == core::cavallo) m.node().rotate(kThirdAxis, player == core::nero ? -90.0f : 90.0f);
  m.setName(old->name());
  m.setActive(old->activeSelf());
  platform::destroy(old);
  pawns3D[static_cast<size_t>(ID)] = m.ref();
}

void uiGame3D::turnBoard(float degrees) {
  if (GameObject* node = boardNode()) node->node().rotate(kWorldUp, degrees);
  boardTurn_ = std::fmod(boardTurn_ + degrees + 360.0f, 360.0f);
  turnSteps_.push_back(degrees);
}

float uiGame3D::boardTurnDegrees() const { return std::round(boardTurn_ * 1000.0f) / 1000.0f; }

platform::Task uiGame3D::boardTurnTask(float stepDegrees) {
  // Each step is due a whole step after the start, not after the last one: on the frame clock, so
  // late frames neither add up nor stretch a step to a third frame.
  const double start = platform::frametime::time();
  for (int step = 0; step < kTurnSteps; ++step) {
    turnBoard(stepDegrees);
    co_await platform::waitForFrameNear(start + (step + 1) * core::kAnimationStep);
  }
  alreadyRotating = false;
  changingScreen = false;
}

void uiGame3D::changeViewButton(int view) {
  if (alreadyRotating) return;
  const bool alreadyThere = view >= 0 && ((view == 1) == whiteView);
  if (!alreadyThere) {
    whiteView = !whiteView;
    alreadyRotating = true;
    changingScreen = true;
    if (view >= 0) {
      turnBoard(180);
      alreadyRotating = false;
      changingScreen = false;
    } else {
      startTask(boardTurnTask(view == -2 ? -kTurnStepDegrees : kTurnStepDegrees));
    }
  }
  if (colorViewText) colorViewText->setText(Lang::getString(whiteView ? "blackViewStr" : "whiteViewStr"));
}

void uiGame3D::deadPawn(bool, int, bool) {}

void uiGame3D::dump(platform::DumpLines& out) const {
  uiGame::dump(out);
  out.emplace_back("alreadyRotating", alreadyRotating ? "1" : "0");
  // changingScreen, except while the promotion panel waits for the choice: with two people and
  // rotation on, the screen stays locked until the board has turned after the promotion.
  const bool panelWaits = promozione3D && promozione3D->activeInHierarchy();
  out.emplace_back("animating", changingScreen && !panelWaits ? "1" : "0");
  const float turn = boardTurnDegrees();
  out.emplace_back("boardTurn", std::to_string(static_cast<int>(std::lround(turn)) % 360));
}

}  // namespace screens::game
