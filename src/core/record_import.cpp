// A FEN or PGN from outside (the clipboard) as a new two-people match: a FEN starts one from its
// position, a PGN replays its moves and goes on from its end. A bad text changes nothing.
#include <algorithm>
#include <utility>

#include "core/fen_reader.h"
#include "core/pgn.h"
#include "core/ui_game.h"
#include "engine/library/move_notation.h"
#include "engine/library/words.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/regular_file.h"
#include "platform/runtime.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;

namespace {

// Compared below with the FEN the library writes, so it has to match that form character for
// character.
constexpr const char* kStandardStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A FEN contains no bracket, dot or brace, so one of these marks a PGN. Bare moves without numbers
// or tags, such as "e4 e5", are therefore read as a FEN.
bool looksLikePgn(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  return text[first] == '[' || text.find('.') != std::string_view::npos || text.find('{') != std::string_view::npos;
}

// A castling field naming rook files is Chess960's.
bool namesRookFiles(std::string_view fen) {
  // The third word is the castling field. KQkq shares no letter with the files a to h, so HAha is
  // taken as Chess960 while KQkq and "-" are not.
  auto words = chess::splitWords(fen);
  if (words.size() < 3) return false;
  return words[2].find_first_of("ABCDEFGHabcdefgh") != std::string_view::npos;
}

}  // namespace

// The record says nothing about the view, so the new match keeps the one now on screen.
std::optional<AllGameData> uiGame::importedMatch(const std::string& text, std::string& badToken) const {
  auto d = matchOfRecord(text, badToken);
  if (d) {
    d->threeDim = threeDim;
    d->whiteView = whiteView;
  }
  return d;
}

// Turns the text into a start and a list of moves, lets PositionRecord accept the start, then
// replays the moves while counting captures. Each failure sets badToken and returns nothing, so no
// half-built match reaches the caller.
std::optional<AllGameData> matchOfRecord(const std::string& text, std::string& badToken) {
  std::string start = kStandardStart;
  bool chess960 = false;
  std::vector<std::string> played;
  if (looksLikePgn(text)) {
    PgnReading reading = readPgn(text);
    if (reading.error || reading.games.empty()) {
      // A PGN without any game has no single bad token, so the whole text is passed on.
      badToken = reading.error ? reading.error->token : text;
      return std::nullopt;
    }
    const PgnGame& game = reading.games.front();
    if (!game.startFen.empty()) start = game.startFen;
    chess960 = game.chess960;
    played = game.moves;
  } else {
    // A FEN file ends its line; the words are the FEN.
    const auto first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    // Blank text has no first character, and substr() from npos would throw, so it becomes an
    // empty FEN.
    const std::string fen = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    chess960 = namesRookFiles(fen);
    FenReading reading = readFen(fen, chess960);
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
    // A reference to the record's current position, which play() changes: the side to move and the
    // captured piece must be read before that call.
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
    // The first index is 1 for White's captures and 0 for Black's. The second pairs the codes 1 to
    // 12 into six columns: 1 and 2 give 0, 11 and 12 give 5.
    if (taken != chess::noPiece && chess::typeOf(taken) != chess::king)
      d.deadPawnsCount[white ? 1 : 0][static_cast<size_t>((codeOfPiece(taken) - 1) / 2)] += 1;
    d.playerMoves[white ? 1 : 0] += 1;
    // The result needs no check, since the same move was just parsed in this same position.
    record->play(move);
    d.moves.emplace_back(move, -1, -1, false, -1, 0);
  }
  const chess::Position& end = record->current();
  d.player = end.sideToMove() == chess::white;
  d.board = boardOf(end);
  d.startingChessboard = boardOf(record->start());
  // The clock counts half-moves, so 100 is the full fifty moves; a larger value from the text is
  // cut to that.
  d.fiftyCounter = std::min(end.halfmoveClock(), 100);
  d.inizio = d.startOfTurn = platform::clock::now();
  const auto initial = platform::TimeSpan::fromSeconds(features::timingSets[0].first);
  d.whiteHourGlass = d.blackHourGlass = initial;
  d.checksToCheck = true;
  d.isMatchAltered = d.startpos != kStandardStart;
  d.extraFeatures.isCpuPlaying = false;
  d.extraFeatures.userColor = bianco;
  d.extraFeatures.cpuColor = nero;
  // Taken from the start, while d.player comes from the end: after an odd number of moves the two
  // differ.
  d.extraFeatures.whiteFirst = record->start().sideToMove() == chess::white;
  d.extraFeatures.chess960 = chess960;
  d.level = features::level;
  return d;
}

namespace {

// A single slot, empty until a text is left in it.
std::optional<std::string>& recordToOpen() {
  static std::optional<std::string> text;
  return text;
}

}  // namespace

// A text still waiting is replaced, so only the latest one is opened.
void openRecordNext(std::string text) { recordToOpen() = std::move(text); }

// Taking the text also empties the slot, so the same record is not opened twice.
std::optional<std::string> takeRecordToOpen() { return std::exchange(recordToOpen(), std::nullopt); }

std::optional<std::string> readRecordFile(const std::filesystem::path& path, std::string& why) {
  auto read = platform::readRegularFile(path, kLargestRecordFile);
  if (read.outcome != platform::RegularFileRead::Outcome::read) {
    why = read.why;
    return std::nullopt;
  }
  return std::move(read.text);
}

void uiGame::pasteRecord() {
  auto* runtime = platform::Runtime::currentOrNull();
  if (runtime) importRecord(runtime->backend().clipboardText());
}

// The log gets the full path and the reason, the player only the file name. A file that was read
// goes through the same import as pasted text.
void uiGame::openRecordFile(const std::filesystem::path& path) {
  std::string why;
  auto text = readRecordFile(path, why);
  if (!text) {
    platform::log::warning("Not opened: " + path.string() + ": " + why);
    showNoticeText(settings::Lang::getString("pasteRefusedStr") + " " + path.filename().string(), true);
    return;
  }
  importRecord(*text);
}

void uiGame::openDroppedFiles() {
  auto* runtime = platform::Runtime::currentOrNull();
  if (!runtime) return;
  // Only the last of several files dropped at once is opened: each would replace the one before.
  auto dropped = runtime->backend().takeDroppedFiles();
  if (!dropped.empty()) openRecordFile(dropped.back());
}

void uiGame::refusedRecordNotice(std::string badToken) {
  // The token can be a whole text or FEN, so the notice shows its first 40 characters and three
  // dots.
  if (badToken.size() > 40) badToken = badToken.substr(0, 40) + "...";
  showNoticeText(settings::Lang::getString("pasteRefusedStr") + " " + badToken, true);
}

void uiGame::importRecord(const std::string& text) {
  // In these states the request is dropped without a notice, before the text is even parsed.
  if (isTwoDevice() || editMode || isAskingConfirm || buttonsNotActive() || redoing || changingScreen) return;
  std::string badToken;
  auto imported = importedMatch(text, badToken);
  if (!imported) return refusedRecordNotice(std::move(badToken));
  // Set only once the text is accepted, and before startNewGame(), which is given no match as an
  // argument. A refused text has already returned, leaving the running match as it was.
  pendingImport_ = std::move(imported);
  stopAllTasks();
  startNewGame();
  // A search of the old match still running is stopped and its answer thrown away.
  if (uci && uci->searchStarted.load(std::memory_order_acquire)) startTask(stopEngineSearch());
  showNoticeText(settings::Lang::getString("pastedStr"), true);
}

}  // namespace core
