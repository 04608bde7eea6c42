// The 3D move animation: the models glide in board units in 1/30 s steps; a captured model hides
// as the mover comes within 0.95 square; with two people and rotation on, the board then turns
// towards the side to move.
#include <cmath>

#include "core/castling.h"
#include "platform/frame_time.h"
#include "services/sound.h"
#include "settings/game_options.h"
#include "screens/game/ui_game_3d.h"

namespace screens::game {

using platform::Vec3;

namespace {
// The relief panel's pictures: knight, bishop, rook, queen (white codes; the black ones, +1,
// when white is to move next, since then black promotes).
constexpr int kPromotionPieces[4] = {core::cavalloBianco, core::alfiereBianco, core::torreBianco, core::reginaBianco};
constexpr double kTurnPause = 0.3;
}  // namespace

platform::Task uiGame3D::moveOnScreen(int ID1, int ID2, Pedina pedina, std::string move, bool timeDirection) {
  changingScreen = true;
  auto squares = core::parseMove(move);
  if (!squares) {
    changingScreen = false;
    co_return;
  }
  const int a = squares->cS, b = squares->rS, r2 = squares->rD;
  int landingCol = squares->cD;
  Vec3 start0 = modelPosition(a, b), dest0 = modelPosition(landingCol, r2);
  bool castling = false;
  Vec3 start1{0, 0, 0}, dest1{0, 0, 0};
  if (pedina.tipo == core::re && ID2 >= 0) {
    // As the core records it: a king move that kept a piece id in ID2 on its own rook's square.
    core::Castling c = core::castlingOfRecord(*squares, extraFeatures.chess960);
    const int rookSquare = timeDirection ? c.rookTo : c.rookFrom;
    const int ownRook = pedina.colore == core::bianco ? core::torreBianco : core::torreNero;
    if (board[rookSquare][c.riga] == ownRook && boardIDs[rookSquare][c.riga] == ID2) {
      castling = true;
      landingCol = c.kingTo;
      dest0 = modelPosition(c.kingTo, r2);
      if (auto* rook = model(ID2)) start1 = rook->node().localPosition();
      dest1 = modelPosition(timeDirection ? c.rookTo : c.rookFrom, r2);
    }
  }
  // A model dropped by a drag goes on from where it was let go.
  if (timeDirection && droppedPiece_.get() && droppedPiece_.get() == model(ID1)) start0 = model(ID1)->node().localPosition();
  droppedPiece_ = {};
  const float square = 2 * semiCellSize;
  const int n = core::animationStepCount(glm::length(dest0 - start0) / (square > 0 ? square : 1.0f));
  lastAnimationSteps_.push_back(n);
  bool landed = false;
  // Each step is due from the start, not from the last step: late frames do not add up.
  const double start = platform::frametime::time();
  for (int fr = 1; fr <= n; ++fr) {
    const float t = static_cast<float>(fr) / static_cast<float>(n);
    const Vec3 at = start0 + (dest0 - start0) * (timeDirection ? t : 1 - t);
    if (auto* mover = model(ID1)) mover->node().setLocalPosition(at);
    if (auto* other = model(ID2)) {
      if (castling)
        other->node().setLocalPosition(start1 + (dest1 - start1) * t);
      else
        other->setActive(glm::length(at - dest0) >= 1.9f * semiCellSize);
    }
    if (!landed && fr >= n - 1) {
      landed = true;
      services::Sound::playSound(services::Sound::AudioClips::pawnDown);
    }
    co_await platform::waitForFrameNear(start + fr * core::kAnimationStep);
  }
  paintLastMove();
  if (options().showMovements && timeDirection) cell[landingCol][r2] = core::cellColor::verde;
  aggiorna(false);
  if (promoteChoice) {
    co_await platform::waitSeconds(core::kPromotionPause);
    if (promozione3D) {
      promozione3D->setActive(true);
      for (size_t i = 0; i < 4; ++i)
        if (promoImages3D[i])
          promoImages3D[i]->setSprite(images3D[static_cast<size_t>(kPromotionPieces[i] + (player == core::bianco ? 1 : 0))]);
    }
  }
  refreshColor(timeDirection, false);
  const bool rotate = gameOptions && gameOptions->rotateChessboard;
  if (extraFeatures.isCpuPlaying || !rotate) {
    changingScreen = false;
    co_return;
  }
  // Two people on one device: the promoting player picks first, then the board turns; the turn
  // clears changingScreen when it ends.
  co_await platform::waitWhile([this] { return promoteChoice; });
  co_await platform::waitSeconds(kTurnPause);
  changeViewButton(timeDirection ? -1 : -2);
  // A turn already running keeps the board as it is; the screen must not stay locked.
  if (!alreadyRotating) changingScreen = false;
}

}  // namespace screens::game
