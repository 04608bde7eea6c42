// The board cursor: the arrow keys move a focus ring over the squares as the board is seen, and
// Enter or Space acts on the square under it as a tap would. Alt chords read the match aloud.
#include <array>

#include "core/ui_game.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using platform::input::getKeyDown;

namespace {

constexpr std::array<char, 4> kPromotionLetters{'q', 'r', 'b', 'n'};

bool held(const char* left, const char* right) {
  return platform::input::getKey(left) || platform::input::getKey(right);
}

}  // namespace

void uiGame::boardCursorKeys() {
  if (held("left alt", "right alt")) {
    if (getKeyDown("w")) sayPosition(bianco);
    if (getKeyDown("b")) sayPosition(nero);
    if (getKeyDown("l")) sayLastMove();
    if (getKeyDown("t")) sayClocks();
    return;
  }
  // A browsed position is read-only: the cursor waits for the live board.
  if (browsing()) return;
  // Tab moves the keys onto the screen's controls; an arrow brings them back to the board.
  auto& focus = platform::Runtime::current().keyboardFocus();
  const int right = arrowsBrowse() ? 0 : getKeyDown("right") - getKeyDown("left");
  const int up = getKeyDown("up") - getKeyDown("down");
  if (right != 0 || up != 0) focus.clear();
  if (focus.onControl()) {
    cursorRing.hide();
    return;
  }
  if (promoteChoice) {
    promotionCursorKeys();
    return;
  }
  if (right != 0 || up != 0) moveCursor(right, up);
  if (boardCursor && (getKeyDown("return") || getKeyDown("space") || getKeyDown("enter"))) cursorActivate();
}

void uiGame::moveCursor(int right, int up) {
  // From white's side right is towards h and up towards the 8th rank; from black's the reverse.
  const int sign = whiteView ? 1 : -1;
  auto at = boardCursor.value_or(std::pair<int, int>{whiteView ? 4 : 3, whiteView ? 1 : 6});
  if (boardCursor) {
    at.first = std::clamp(at.first + sign * right, 0, 7);
    at.second = std::clamp(at.second + sign * up, 0, 7);
  }
  boardCursor = at;
  showBoardCursor();
  say(squareWords(board, at.first, at.second), true);
}

void uiGame::showBoardCursor() {
  if (!boardCursor) return;
  if (auto& c = caselle[boardCursor->first][boardCursor->second]) cursorRing.showOn(*c);
}

void uiGame::cursorActivate() {
  if (!waitingForTouch()) {
    say(refusalOf(""));
    return;
  }
  const auto [c, r] = *boardCursor;
  const std::string name = squareName(c, r);
  const Pedina P = getInfo(c, r, board[c][r]);
  const bool own = P.tipo != 0 && P.colore == player;
  if (primaSelezione || (own && name != firstCell && !castlingByTouch(name))) {
    if (!own) {
      say(refusalOf(name + name));
      return;
    }
    pieceDrag.snapBack();
    primaSelezione = false;
    firstCell = name;
    setFrame();
    return;
  }
  if (name == firstCell) {
    clearSelection();
    return;
  }
  const auto castle = castlingByTouch(name);
  moveIntent(castle ? *castle : firstCell + name);
}

void uiGame::promotionCursorKeys() {
  const int step = getKeyDown("right") - getKeyDown("left") + getKeyDown("down") - getKeyDown("up");
  if (step != 0) {
    promotionCursor = (promotionCursor + step + 4) % 4;
    const std::string button = std::string("promote_") + kPromotionLetters[static_cast<size_t>(promotionCursor)];
    // The shown card's button (a card may be open without buttons of its own).
    for (const ObjectRef* card : {&promozione2D, &promozione3D}) {
      platform::GameObject* b = *card && (*card)->activeInHierarchy() ? (*card)->find(button) : nullptr;
      if (!b) continue;
      cursorRing.showOn(*b);
      break;
    }
    say(pieceWord(kindOfLetter(kPromotionLetters[static_cast<size_t>(promotionCursor)])), true);
  }
  if (getKeyDown("return") || getKeyDown("space") || getKeyDown("enter")) {
    promoteButton(std::string(1, kPromotionLetters[static_cast<size_t>(promotionCursor)]));
    promotionCursor = 0;
    cursorRing.hide();
    showBoardCursor();
  }
}

void uiGame::sayPosition(bool side) {
  std::string pieces;
  for (int kind : {re, regina, torre, alfiere, cavallo, pedone})
    for (int c = 0; c < 8; ++c)
      for (int r = 0; r < 8; ++r) {
        const Pedina p = getInfo(c, r, board[c][r]);
        if (p.tipo != kind || p.colore != side) continue;
        pieces += (pieces.empty() ? "" : ", ") + pieceWord(kind) + " " + squareName(c, r);
      }
  say(fillSlots(settings::Lang::getString("sayPositionStr"), {{"side", sideWord(side)}, {"pieces", pieces}}));
}

void uiGame::sayLastMove() {
  if (moves.empty()) {
    say(settings::Lang::getString("sayNoMoveStr"));
    return;
  }
  const auto& history = rules().positions();
  if (history.empty()) return;
  const Board before = boardOf(history.back());
  auto spoken = spokenMoveOf(before, moves.back().move, extraFeatures.chess960);
  if (!spoken) return;
  SpokenStatus status = cellCheck ? SpokenStatus::check : SpokenStatus::none;
  if (matchFinished && matchEndType == "scacco matto") status = SpokenStatus::mate;
  say(fillSlots(settings::Lang::getString("sayLastMoveStr"),
                {{"side", sideWord(spoken->white)}, {"move", moveWords(*spoken, status)}}));
}

void uiGame::sayClocks() {
  if (!extraFeatures.timedGame) {
    say(settings::Lang::getString("sayNoClockStr"));
    return;
  }
  // The side to move has spent the time since its turn began.
  auto left = [this](bool side) {
    platform::TimeSpan total = side == bianco ? whiteHourGlass : blackHourGlass;
    if (side == player && !matchFinished) total = total - (platform::clock::now() - startOfTurn);
    return clockText(total);
  };
  say(fillSlots(settings::Lang::getString("sayClocksStr"),
                {{"white", sideWord(bianco)}, {"whiteTime", left(bianco)}, {"black", sideWord(nero)}, {"blackTime", left(nero)}}));
}

}  // namespace core
