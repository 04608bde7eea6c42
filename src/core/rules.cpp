// What a position means: check, mate, stalemate, repetition, insufficient material, the
// fifty-move rule, and the common end of a match.
#include <algorithm>

#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;
using settings::Lang;

// The attack test of the engine library on a board of piece codes.
bool uiGame::detectCheck(Pedina& REpl, bool player_, const Board& board_) const {
  REpl = Pedina{};
  bool kingFound = false;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      Pedina p = getInfo(col, riga, board_[col][riga]);
      if (p.tipo == re && p.colore == player_) {
        REpl = p;
        kingFound = true;
      }
    }
  if (!kingFound) return false;
  auto pos = chess::Position::fromFen(placementOf(board_) + " w - - 0 1", false, nullptr);
  return pos && pos->attackedBy(chess::makeSquare(REpl.col, REpl.riga), player_ == bianco ? chess::black : chess::white);
}

void uiGame::endMatch(const std::string& type, bool draw, const std::string& eventKey, const std::string& causeKey) {
  if (draw) matchDraw = true;
  matchEndType = type;
  matchFinishes(true);
  eventStrKey = eventKey;
  causeStrKey = causeKey;
  if (eventStr) eventStr->setText(Lang::getString(eventKey));
  if (causeStr) causeStr->setText(Lang::getString(causeKey));
  say(endWords(eventKey, causeKey));
}

void uiGame::manageChecks() {
  const PositionRecord& now = rules();
  legalMoves = now.legalMoves();
  cellCheck.reset();
  Pedina king;
  const chess::Color side = now.current().sideToMove();
  const chess::Bitboard kings = now.current().pieces(side, chess::king);
  if (kings) {
    const chess::Square s = chess::lsb(kings);
    king = getInfo(chess::fileOf(s), chess::rankOf(s), board[chess::fileOf(s)][chess::rankOf(s)]);
  }
  const bool inCheck = now.inCheck();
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
  paintRestingCells();
  aggiorna(false);
}

void uiGame::paintRestingCells() {
  paintLastMove();
  if (options().showCheck && cellCheck) cell[cellCheck->first][cellCheck->second] = cellColor::rosso;
}

// The newest move's two squares in a tint of their own: where the piece left and where it (the
// king, for a castling) landed.
void uiGame::paintLastMove() {
  for (auto& column : cell) column.fill(cellColor::bianco);
  if (moves.empty()) return;
  const MoveInfo& R = moves.back();
  auto squares = parseMove(R.move);
  if (!squares) return;
  int toCol = squares->cD;
  if (R.ID2 >= 0 && R.cattura == 0 && !R.enPassant)  // a castling, as the take-back tells it
    toCol = castlingOfRecord(*squares, extraFeatures.chess960).kingTo;
  cell[squares->cS][squares->rS] = cellColor::giallo;
  cell[toCol][squares->rD] = cellColor::giallo;
}

// The same position for the fourth time: placement, side to move, castling rights and the
// en passant capture all alike.
void uiGame::manageRepetitions() {
  if (rules().repetitions() >= 3) endMatch("ripetizione", true, "pattaStr", "repetitionStr");
}

const PositionRecord& uiGame::rules() const {
  const bool sameStart = rules_ && rulesStart_ == startpos && rulesChess960_ == extraFeatures.chess960 &&
                         rulesMoves_.size() <= moves.size() &&
                         std::equal(rulesMoves_.begin(), rulesMoves_.end(), moves.begin(),
                                    [](const std::string& a, const MoveInfo& b) { return a == b.move; });
  if (!sameStart) {
    rules_ = PositionRecord::fromFen(startpos, extraFeatures.chess960);
    // Before a match has its start (or one adoptStart refused): the board as it stands.
    if (!rules_) rules_ = PositionRecord::fromFen(fenOf(board, player), extraFeatures.chess960);
    rulesStart_ = startpos;
    rulesChess960_ = extraFeatures.chess960;
    rulesMoves_.clear();
  }
  for (size_t i = rulesMoves_.size(); i < moves.size(); ++i) {
    // A touched promotion waits for its piece: its move is complete once the piece is chosen.
    if (promoteChoice && i + 1 == moves.size()) break;
    if (!rules_->play(moves[i].move)) {
      if (rulesRefusedAt_ != i) platform::log::error("Mossa non legale nella partita: " + moves[i].move);
      rulesRefusedAt_ = i;
      break;
    }
    rulesMoves_.push_back(moves[i].move);
  }
  return *rules_;
}

// Insufficient material: a lone king against a king, a king and knight, or a king and bishop;
// none of them can ever mate.
void uiGame::manageInsufficientMaterial() {
  int total[2] = {0, 0};
  int byKind[2][7] = {};
  for (auto& column : board)
    for (int code : column) {
      if (code <= 0) continue;
      // Only colour and kind are read from the result, so the coordinates passed are arbitrary.
      Pedina p = getInfo(0, 0, code);
      int side = p.colore == bianco ? 1 : 0;
      ++total[side];
      ++byKind[side][p.tipo];
    }
  for (int side : {0, 1}) {
    int other = 1 - side;
    bool loneKing = total[side] == 1;
    // Totals include the king, so 2 means a king and one more piece. King against king and knight
    // gives totals 1 and 2 with one cavallo: a draw. A lone rook or pawn beside the king fails
    // both tests and play goes on.
    bool otherCannotMate = total[other] == 1 ||
                           (total[other] == 2 && (byKind[other][cavallo] == 1 || byKind[other][alfiere] == 1));
    if (loneKing && otherCannotMate) {
      endMatch("materiale insufficiente", true, "pattaStr", "noMaterialStr");
      return;
    }
  }
}

// Holds no test of its own: update calls it once fiftyCounter has reached 100.
void uiGame::manageFiftyMoves() { endMatch("cinquanta mosse", true, "pattaStr", "fiftyRuleStr"); }

void uiGame::matchFinishes(bool setGraphicEnd) {
  if (!isMatchAltered && extraFeatures.isCpuPlaying && !isTwoDevice() && extraFeatures.cpuColor == losingSide() &&
      platform::prefs::getInt("maxLevelAchieved", 0) <= 9 && features::level > 9)
    advancedUnlocked = true;
  const ObjectRef& panel = advancedUnlocked ? advancedForm : endCanvas;
  matchFinished = setGraphicEnd;
  matchToLog = setGraphicEnd;
  if (setGraphicEnd) archiveMatch();
  if (panel) panel->setActive(setGraphicEnd);
  // Logged the moment it ends, so that no way of leaving the game loses it.
  logMatch();
  if (bottomAction) bottomAction->setActive(!matchFinished);
  if (eyeEnd) eyeEnd->setActive(matchFinished);
  if (matchFinished) {
    endBoardVisible = true;
    changeEye();
  }
}

}  // namespace core
