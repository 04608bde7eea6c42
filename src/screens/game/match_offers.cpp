// Resigning and draw offers. Against the computer a resignation loses the match and a draw is
// the computer's to take; two people on one device agree a draw on the confirmation card; a
// linked peer is told of a resignation and asked about a draw.
#include <algorithm>
#include <cstdlib>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "settings/lang.h"

namespace core {

using settings::Lang;

namespace {

// The computer considers a draw from this move on, when its last search scored the position
// within this many centipawns of equal.
constexpr int kDrawFromMove = 30;
constexpr int kDrawWindowCp = 30;

}  // namespace

// The move counters span the whole match, a resumed one included (its move list starts afresh).
int uiGame::fullMoveNumber() const { return 1 + std::min(playerMoves[0], playerMoves[1]); }

bool uiGame::cpuAcceptsDraw() const {
  if (fullMoveNumber() < kDrawFromMove || !uci) return false;
  const auto score = uci->lastScoreCp();
  return score && std::abs(*score) <= kDrawWindowCp;
}

void uiGame::resignButton() {
  if (buttonsNotActive() || matchFinished) return;
  hideBoardButtons();
  askConfirm(action::resign);
}

void uiGame::drawButton() {
  if (buttonsNotActive() || matchFinished || drawOffered) return;
  const bool againstComputer = extraFeatures.isCpuPlaying && !isTwoDevice();
  // The computer hears an offer on the player's move only: one made while it searches would be
  // judged on a score of the position before.
  if (againstComputer && extraFeatures.userColor != player) return;
  hideBoardButtons();
  if (isTwoDevice()) {
    if (!wirelessGame) return;
    drawOffered = true;
    if (drawBt) drawBt->setInteractable(false);
    wirelessGame->sendDrawOffer();
    showOfferNotice("drawOfferSentStr");
  } else if (!extraFeatures.isCpuPlaying) {
    askConfirm(action::offerDraw);
  } else if (cpuAcceptsDraw()) {
    agreeDraw();
  } else {
    showOfferNotice("cpuDeclinesDrawStr");
  }
}

void uiGame::resignMatch(bool side) {
  resignedSide = side;
  agreedEnd = true;
  if (endUndo) endUndo->setActive(false);
  const std::string outcome = extraFeatures.isCpuPlaying
                                  ? (side == extraFeatures.userColor ? "haiPersoStr" : "haiVintoStr")
                                  : (side == bianco ? "neroVintoStr" : "biancoVintoStr");
  endMatch("abbandono", false, outcome, side == bianco ? "biancoAbbandonaStr" : "neroAbbandonaStr");
}

void uiGame::agreeDraw() {
  agreedEnd = true;
  if (endUndo) endUndo->setActive(false);
  endMatch("patta accordata", true, "pattaStr", "drawAgreedStr");
}

void uiGame::peerResigned() {
  if (matchFinished) return;
  closeQuestion();
  hideBoardButtons();
  resignMatch(extraFeatures.cpuColor);
}

// An offer that finds this side busy (a question open, a promotion to choose, the match over) is
// declined at once, so the peer never waits for an answer that cannot come.
void uiGame::peerOffersDraw() {
  if (!wirelessGame) return;
  if (matchFinished || isAskingConfirm || promoteChoice || buttonsNotActive()) {
    wirelessGame->sendDrawAnswer(false);
    return;
  }
  askConfirm(action::answerDraw);
}

void uiGame::peerAnswersDraw(bool accepted) {
  if (!drawOffered) {
    platform::log::warning("A draw answer came without an offer of this match; ignored");
    return;
  }
  drawOffered = false;
  if (drawBt) drawBt->setInteractable(true);
  if (matchFinished) return;
  if (!accepted) {
    showOfferNotice("drawDeclinedStr");
    return;
  }
  closeQuestion();
  hideBoardButtons();
  agreeDraw();
}

void uiGame::closeQuestion() {
  isAskingConfirm = false;
  if (conferma) conferma->setActive(false);
}

void uiGame::hideBoardButtons() {
  boardButtonsChoice = false;
  if (boardButtons) boardButtons->setActive(false);
}

void uiGame::resetOffers() {
  resignedSide.reset();
  agreedEnd = false;
  drawOffered = false;
  if (drawBt) drawBt->setInteractable(true);
}

void uiGame::showOfferNotice(const std::string& key) {
  noticeKey = key;
  showNoticeText(Lang::getString(key), true);
}

}  // namespace core
