// The move animation: the mover (and a castling rook) glide in 1/30 s steps on the frame clock;
// a captured piece disappears as the mover arrives and reappears as a take-back leaves.
#include <cmath>

#include "core/ui_game.h"
#include "platform/frame_time.h"
#include "services/sound.h"

namespace core {

using platform::Vec2;

namespace {
// The relief panel's pictures: knight, bishop, rook, queen (white codes).
constexpr int kPromotionPieces[4] = {cavalloBianco, alfiereBianco, torreBianco, reginaBianco};
}  // namespace

int animationStepCount(double cells) {
  return static_cast<int>(std::nearbyint(std::pow(cells, 0.7692308) * 1.5)) + 3;
}

void uiGame::startAnimation(int ID1, int ID2, Pedina pedina, const std::string& move, bool timeDirection) {
  // The first step runs at once, so the turn loop sees changingScreen in this same frame.
  startTask(moveOnScreen(ID1, ID2, pedina, move, timeDirection));
  droppedPiece_ = {};  // read by the first step, which has run; no later animation may take it
}

platform::Task uiGame::moveOnScreen(int ID1, int ID2, Pedina pedina, std::string move, bool timeDirection) {
  changingScreen = true;
  auto squares = parseMove(move);
  if (!squares) {
    changingScreen = false;
    co_return;
  }
  int a = squares->cS, b = squares->rS, c2 = squares->cD, r2 = squares->rD;
  const float size = cellSize();
  Vec2 start0 = Vec2(a, b) * size, dest0 = Vec2(c2, r2) * size;
  int landingCol = c2;
  bool castling = false;
  Vec2 start1{0, 0}, dest1{0, 0};
  platform::GameObject* rook = ID2 >= 0 ? pieceObject(ID2) : nullptr;
  if (pedina.tipo == re && ID2 >= 0) {
    // A king move that kept a piece id in ID2 and left it on the board is a castling.
    Castling c = castlingOfRecord(*squares, extraFeatures.chess960);
    int rookSquare = timeDirection ? c.rookTo : c.rookFrom;
    int ownRook = pedina.colore == bianco ? torreBianco : torreNero;
    if (board[rookSquare][c.riga] == ownRook && boardIDs[rookSquare][c.riga] == ID2) {
      castling = true;
      dest0 = Vec2(c.kingTo, r2) * size;
      landingCol = c.kingTo;
      if (rook) start1 = rook->rect().anchoredPosition();
      dest1 = Vec2(timeDirection ? c.rookTo : c.rookFrom, r2) * size;
    }
  }
  // A piece dropped by a drag goes on from where it was let go.
  if (timeDirection && droppedPiece_.get() && droppedPiece_.get() == pieceObject(ID1)) start0 = droppedAt_;
  droppedPiece_ = {};
  const double distance = glm::length(dest0 - start0) / (size > 0 ? size : 1.0f);
  const int n = animationStepCount(distance);
  lastAnimationSteps_.push_back(n);
  platform::GameObject* mover = pieceObject(ID1);
  bool landed = false;
  // Each step is due from the start, not from the last step: late frames do not add up.
  const double start = platform::frametime::time();
  for (int fr = 1; fr <= n; ++fr) {
    float t = static_cast<float>(fr) / n;
    Vec2 at = timeDirection ? start0 + (dest0 - start0) * t : start0 + (dest0 - start0) * (1 - t);
    if ((mover = pieceObject(ID1))) mover->rect().setAnchoredPosition(at);
    if ((rook = ID2 >= 0 ? pieceObject(ID2) : nullptr)) {
      if (castling)
        rook->rect().setAnchoredPosition(start1 + (dest1 - start1) * t);
      else
        rook->setActive(glm::length(at - dest0) >= kCaptureVisibleDistance * size);
    }
    if (!landed && fr >= n - 1) {
      landed = true;
      services::Sound::playSound(services::Sound::AudioClips::pawnDown);
    }
    co_await platform::waitForFrameNear(start + fr * kAnimationStep);
  }
  reorder(ID1);
  paintLastMove();
  if (options().showMovements && timeDirection) cell[landingCol][r2] = cellColor::verde;
  aggiorna(false);
  if (promoteChoice) {
    co_await platform::waitSeconds(kPromotionPause);
    if (threeDim && promozione3D) {
      promozione3D->setActive(true);
      for (size_t i = 0; i < 4; ++i)
        if (promoImages3D[i])
          promoImages3D[i]->setSprite(images3D[static_cast<size_t>(kPromotionPieces[i] + (player == bianco ? 1 : 0))]);
    } else if (!threeDim && promozione2D) {
      promozione2D->setActive(true);
    }
  }
  refreshColor(timeDirection, false);
  changingScreen = false;
}

}  // namespace core
