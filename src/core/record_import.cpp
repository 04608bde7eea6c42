// A FEN or PGN from outside (the clipboard) as a new two-people match: a FEN starts one from its
// position, a PGN replays its moves and goes on from its end. A bad text changes nothing.
#include <algorithm>

#include "core/fen_reader.h"
#include "core/pgn.h"
#include "core/ui_game.h"
#include "engine/library/move_notation.h"
#include "engine/library/words.h"
#include "engine/uci.h"
#include "platform/runtime.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;

namespace {

constexpr const char* kStandardStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

bool looksLikePgn(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  return text[first] == '[' || text.find('.') != std::string_view::npos || text.find('{') != std::string_view::npos;
}

// A castling field naming rook files is Chess960's.
bool namesRookFiles(std::string_view fen) {
  auto words = chess::splitWords(fen);
  if (words.size() < 3) return false;
  return words[2].find_first_of("ABCDEFGHabcdefgh") != std::string_view::npos;
}

}  // namespace

std::optional<AllGameData> uiGame::importedMatch(const std::string& text, std::string& badToken) const {
  std::string start = kStandardStart;
  bool chess960 = false;
  std::vector<std::string> played;
  if (looksLikePgn(text)) {
    PgnReading reading = readPgn(text);
    if (reading.error || reading.games.empty()) {
      badToken = reading.error ? reading.error->token : text;
      return std::nullopt;
    }
    const PgnGame& game = reading.games.front();
    if (!game.startFen.empty()) start = game.startFen;
    chess960 = game.chess960;
    played = game.moves;
  } else {
    chess960 = namesRookFiles(text);
    FenReading reading = readFen(text, chess960);
    if (!reading.position) {
      badToken = reading.badToken;
      return std::nullopt;
    }
    start = reading.position->fen();
  }
  auto record = PositionRecord::fromFen(start, chess960);
  if (!record) {
    badToken = start;
    return std::nullopt;
  }
  AllGameData d;
  d.startpos = record->start().fen();
  for (const std::string& move : played) {
    const chess::Position& before = record->current();
    auto m = chess::parseMove(before, move);
    if (!m) {
      badToken = move;
      return std::nullopt;
    }
    const bool white = before.sideToMove() == chess::white;
    // The captured piece, counted as move execution counts it.
    chess::Piece taken = m->kind() == chess::MoveKind::enPassant ? chess::makePiece(white ? chess::black : chess::white, chess::pawn)
                         : m->kind() == chess::MoveKind::castling ? chess::noPiece
                                                                   : before.pieceOn(m->to());
    if (taken != chess::noPiece && chess::typeOf(taken) != chess::king)
      d.deadPawnsCount[white ? 1 : 0][static_cast<size_t>((codeOfPiece(taken) - 1) / 2)] += 1;
    d.playerMoves[white ? 1 : 0] += 1;
    record->play(move);
    d.moves.emplace_back(move, -1, -1, false, -1, 0);
  }
  const chess::Position& end = record->current();
  d.player = end.sideToMove() == chess::white;
  d.board = boardOf(end);
  d.startingChessboard = boardOf(record->start());
  d.fiftyCounter = std::min(end.halfmoveClock(), 100);
  d.threeDim = threeDim;
  d.whiteView = whiteView;
  d.inizio = d.startOfTurn = platform::clock::now();
  const auto initial = platform::TimeSpan::fromSeconds(features::timingSets[0].first);
  d.whiteHourGlass = d.blackHourGlass = initial;
  d.checksToCheck = true;
  d.isMatchAltered = d.startpos != kStandardStart;
  d.extraFeatures.isCpuPlaying = false;
  d.extraFeatures.userColor = bianco;
  d.extraFeatures.cpuColor = nero;
  d.extraFeatures.whiteFirst = record->start().sideToMove() == chess::white;
  d.extraFeatures.chess960 = chess960;
  d.level = features::level;
  return d;
}

void uiGame::pasteRecord() {
  if (isTwoDevice() || editMode || isAskingConfirm || buttonsNotActive() || redoing || changingScreen) return;
  auto* runtime = platform::Runtime::currentOrNull();
  if (!runtime) return;
  std::string badToken;
  auto imported = importedMatch(runtime->backend().clipboardText(), badToken);
  if (!imported) {
    if (badToken.size() > 40) badToken = badToken.substr(0, 40) + "...";
    showNoticeText(settings::Lang::getString("pasteRefusedStr") + " " + badToken, true);
    return;
  }
  pendingImport_ = std::move(imported);
  stopAllTasks();
  startNewGame();
  // A search of the old match still running is stopped and its answer thrown away.
  if (uci && uci->searchStarted.load(std::memory_order_acquire)) startTask(stopEngineSearch());
  showNoticeText(settings::Lang::getString("pastedStr"), true);
}

}  // namespace core
