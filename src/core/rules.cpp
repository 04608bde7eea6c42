// What a position means: check, mate, stalemate, repetition, insufficient material, the
// fifty-move rule, and the common end of a match.
#include <cstdlib>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/preferences.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;
using settings::Lang;

namespace {

// Is the straight or diagonal path strictly between a and t free?
bool trace(const Pedina& a, const Pedina& t, const Board& board) {
  int distRig = t.riga - a.riga, distCol = t.col - a.col;
  int steps = distRig != 0 ? std::abs(distRig) : std::abs(distCol);
  if (steps == 0) return true;
  int dr = distRig / steps, dc = distCol / steps;
  for (int i = 1; i < steps; ++i)
    if (board[a.col + dc * i][a.riga + dr * i] > 0) return false;
  return true;
}

bool isPossible(const Pedina& a, const Pedina& t, const Board& board) {
  int distRig = t.riga - a.riga, distCol = t.col - a.col;
  switch (a.tipo) {
    case pedone:
      return distRig == (a.colore == bianco ? 1 : -1) && std::abs(distCol) == 1 && board[t.col][t.riga] != 0;
    case cavallo: return std::abs(distRig) * std::abs(distCol) == 2;
    case alfiere: return std::abs(distRig) == std::abs(distCol) && trace(a, t, board);
    case torre: return (distRig == 0 || distCol == 0) && trace(a, t, board);
    case regina:
      return (std::abs(distRig) == std::abs(distCol) || distRig == 0 || distCol == 0) && trace(a, t, board);
    case re: return std::abs(distRig) < 2 && std::abs(distCol) < 2;
    default: return false;
  }
}

}  // namespace

bool uiGame::detectCheck(Pedina& REpl, bool player_, const Board& board_) const {
  REpl = Pedina{};
  Pedina attackers[64];
  int count = 0;
  bool kingFound = false;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      Pedina p = getInfo(col, riga, board_[col][riga]);
      if (p.tipo == 0) continue;
      if (p.colore != player_) {
        if (count < 63) attackers[count++] = p;
      } else if (p.tipo == re) {
        REpl = p;
        kingFound = true;
      }
    }
  if (!kingFound) return false;
  for (int i = 0; i < count; ++i)
    if (isPossible(attackers[i], REpl, board_)) return true;
  return false;
}

void uiGame::endMatch(const std::string& type, bool draw, const std::string& eventKey, const std::string& causeKey) {
  if (draw) matchDraw = true;
  matchEndType = type;
  matchFinishes(true);
  eventStrKey = eventKey;
  causeStrKey = causeKey;
  if (eventStr) eventStr->setText(Lang::getString(eventKey));
  if (causeStr) causeStr->setText(Lang::getString(causeKey));
  // An end that follows a move is said with it.
  if (!spokenMove) say(endWords(eventKey, causeKey));
}

void uiGame::manageChecks() {
  legalMoves = uci ? uci->legalMoves(startpos, StringFromMoveInfo(moves)) : std::vector<std::string>{};
  cellCheck.reset();
  Pedina king;
  bool inCheck = detectCheck(king, player, board);
  if (legalMoves.empty() && inCheck) {
    if (moves.empty() && endUndo) endUndo->setActive(false);
    bool whiteMated = player == bianco;
    std::string outcome = extraFeatures.isCpuPlaying
                              ? (player != extraFeatures.cpuColor ? "haiPersoStr" : "haiVintoStr")
                              : (whiteMated ? "neroVintoStr" : "biancoVintoStr");
    endMatch("scacco matto", false, outcome, whiteMated ? "neroScaccoStr" : "biancoScaccoStr");
    if (options().showCheck) {
      cell[king.col][king.riga] = cellColor::rosso;
      aggiorna(false);
    }
  } else if (legalMoves.empty()) {
    endMatch("stallo", true, "stalloStr", player == bianco ? "biancoStalloStr" : "neroStalloStr");
  } else if (inCheck) {
    if (options().showCheck) {
      cell[king.col][king.riga] = cellColor::rosso;
      aggiorna(false);
    }
    cellCheck = std::pair<int, int>{king.col, king.riga};
  }
}

void uiGame::refreshCheck() {
  for (auto& column : cell) column.fill(cellColor::bianco);
  if (options().showCheck && cellCheck) cell[cellCheck->first][cellCheck->second] = cellColor::rosso;
  aggiorna(false);
}

void uiGame::manageRepetitions() {
  Board working = startingChessboard;
  int count = 0;
  for (auto& record : moves) {
    if (working == board) ++count;
    applyMove(working, record.move, extraFeatures.chess960);
  }
  if (count >= 3) endMatch("ripetizione", true, "pattaStr", "repetitionStr");
}

// Insufficient material: a lone king against a king, a king and knight, or a king and bishop;
// none of them can ever mate.
void uiGame::manageInsufficientMaterial() {
  int total[2] = {0, 0};
  int byKind[2][7] = {};
  for (auto& column : board)
    for (int code : column) {
      if (code <= 0) continue;
      Pedina p = getInfo(0, 0, code);
      int side = p.colore == bianco ? 1 : 0;
      ++total[side];
      ++byKind[side][p.tipo];
    }
  for (int side : {0, 1}) {
    int other = 1 - side;
    bool loneKing = total[side] == 1;
    bool otherCannotMate = total[other] == 1 ||
                           (total[other] == 2 && (byKind[other][cavallo] == 1 || byKind[other][alfiere] == 1));
    if (loneKing && otherCannotMate) {
      endMatch("materiale insufficiente", true, "pattaStr", "noMaterialStr");
      return;
    }
  }
}

void uiGame::manageFiftyMoves() { endMatch("cinquanta mosse", true, "pattaStr", "fiftyRuleStr"); }

void uiGame::matchFinishes(bool setGraphicEnd) {
  if (!isMatchAltered && extraFeatures.isCpuPlaying && !isTwoDevice() && extraFeatures.cpuColor == player &&
      platform::prefs::getInt("maxLevelAchieved", 0) <= 9 && features::level > 9)
    advancedUnlocked = true;
  const ObjectRef& panel = advancedUnlocked ? advancedForm : endCanvas;
  matchFinished = setGraphicEnd;
  matchToLog = setGraphicEnd;
  if (panel) panel->setActive(setGraphicEnd);
  if (advancedUnlocked) logMatch();
  if (bottomAction) bottomAction->setActive(!matchFinished);
  if (eyeEnd) eyeEnd->setActive(matchFinished);
  if (matchFinished) {
    endBoardVisible = true;
    changeEye();
  }
}

}  // namespace core
