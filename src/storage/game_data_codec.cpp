/*
 * Turns a saved match and its nested records into storage nodes and back. One field list per
 * record drives both directions: encode passes it a const record, decode one to fill, so names and
 * order cannot differ between writing and reading. Predicates attached to some fields state which
 * values are acceptable, and the text beside each one says what is wrong with a refused value.
 */
#include "storage/game_data_codec.h"

#include <algorithm>

#include "settings/features.h"

namespace storage::codec {
namespace {

// Both ends are included, so this relies on the piece codes running from vuoto to reNero without
// foreign values between them.
bool isPieceCode(int code) { return code >= core::vuoto && code <= core::reNero; }

bool holdsPieceCodes(const core::Board& board) {
  return std::ranges::all_of(board, [](const auto& column) { return std::ranges::all_of(column, isPieceCode); });
}

// A position a match can be played from has one king of each colour.
bool holdsOneKingASide(const core::Board& board) {
  // Each comparison adds 0 or 1, so a board with two white kings gives white == 2 and is refused,
  // as is one with no black king.
  int white = 0, black = 0;
  for (const auto& column : board)
    for (int code : column) {
      white += code == core::reBianco;
      black += code == core::reNero;
    }
  // The counts alone would let a stray code on another square through, so the range check is
  // needed too.
  return holdsPieceCodes(board) && white == 1 && black == 1;
}

// An empty value is accepted, as no square is marked then. Otherwise both indexes must be 0 to 7:
// (7, 7) passes and (8, 0) does not.
bool isOnBoard(const core::CellCheck& cell) {
  return !cell || (cell->first >= 0 && cell->first < 8 && cell->second >= 0 && cell->second < 8);
}

// Zero is accepted, so a clock that has run out can still be loaded.
bool notNegative(platform::TimeSpan span) { return span.ticks >= 0; }

}  // namespace

// Judges the form only, not whether the move is legal in the position.
bool isMoveText(const std::string& move) {
  // The length is settled first, because the substr calls and move[4] below depend on it.
  if (move.size() != 4 && move.size() != 5) return false;
  if (!core::parseSquare(std::string_view(move).substr(0, 2)) || !core::parseSquare(std::string_view(move).substr(2, 2)))
    return false;
  // move[4] is read only when there are five characters. "e7e8q" splits into "e7", "e8" and 'q'
  // and passes; "e7e8Q" fails because the letters are compared in lower case.
  return move.size() == 4 || std::string_view("qrbn").find(move[4]) != std::string_view::npos;
}

namespace {

// Each record's fields, in their order in the file.
constexpr auto moveInfoFields = [](auto& io, auto& m) {
  // Adding, removing or moving a field here changes the layout for reading as well as writing, so
  // files already saved under the same kVersion would no longer match.
  io.field("move", m.move, isMoveText, "not four or five characters of coordinates")
      .field("ID1", m.ID1)
      .field("ID2", m.ID2)
      .field("promozione", m.promozione)
      .field("enPassant", m.enPassant)
      .field("cattura", m.cattura)
      .field("cattEnPass", m.cattEnPass)
      .field("ID3", m.ID3)
      .field("previousFiftyCount", m.previousFiftyCount);
};

constexpr auto extraFeaturesFields = [](auto& io, auto& e) {
  // A timing is a position in timingSets: with n sets, 0 to n - 1 pass. The bound follows the
  // table, and the check applies whether or not timedGame is set.
  auto isTimingSet = [](int t) { return t >= 0 && t < static_cast<int>(settings::features::timingSets.size()); };
  io.field("isCpuPlaying", e.isCpuPlaying)
      .field("userColor", e.userColor)
      .field("cpuColor", e.cpuColor)
      .field("whiteFirst", e.whiteFirst)
      .field("chess960", e.chess960)
      .field("timedGame", e.timedGame)
      .field("timing", e.timing, isTimingSet, "not one of the timing sets");
};

constexpr auto allGameDataFields = [](auto& io, auto& g) {
  // startingChessboard below has a looser check than board: its codes must be valid, but its kings
  // are not counted.
  auto isLevel = [](int level) { return level >= 1 && level <= 20; };
  io.field("player", g.player)
      .field("threeDim", g.threeDim)
      .field("whiteView", g.whiteView)
      .field("inizio", g.inizio)
      .field("changingScreen", g.changingScreen)
      .field("promoteChoice", g.promoteChoice)
      .field("boardButtonsChoice", g.boardButtonsChoice)
      .field("settingsView", g.settingsView)
      .field("editMode", g.editMode)
      .field("checksToCheck", g.checksToCheck)
      .field("matchFinished", g.matchFinished)
      .field("matchDraw", g.matchDraw)
      .field("isMatchAltered", g.isMatchAltered)
      .field("fiftyCounter", g.fiftyCounter)
      .field("startingChessboard", g.startingChessboard, holdsPieceCodes, "a code outside the piece codes")
      .field("playerMoves", g.playerMoves)
      .field("startOfTurn", g.startOfTurn)
      .field("whiteHourGlass", g.whiteHourGlass, notNegative, "negative")
      .field("blackHourGlass", g.blackHourGlass, notNegative, "negative")
      .field("initialDuration", g.initialDuration)
      .field("startpos", g.startpos)
      .field("moves", g.moves)
      .field("redoMoves", g.redoMoves)
      .field("deadPawnsCount", g.deadPawnsCount)
      .field("board", g.board, holdsOneKingASide, "a code outside the piece codes, or not one king of each colour")
      .field("cellCheck", g.cellCheck, isOnBoard, "off the board")
      .field("extraFeatures", g.extraFeatures)
      .field("level", g.level, isLevel, "outside 1..20");
};

}  // namespace

Node Codec<core::MoveInfo>::encode(const core::MoveInfo& m) { return encodeRecord<Codec>(m, moveInfoFields); }
// A false result leaves the reason in f, which callers can turn into text.
bool Codec<core::MoveInfo>::decode(const Node& n, core::MoveInfo& out, Failure& f) {
  return decodeRecord<Codec>(n, out, f, moveInfoFields);
}

Node Codec<core::ExtraFeatures>::encode(const core::ExtraFeatures& e) {
  return encodeRecord<Codec>(e, extraFeaturesFields);
}
bool Codec<core::ExtraFeatures>::decode(const Node& n, core::ExtraFeatures& out, Failure& f) {
  return decodeRecord<Codec>(n, out, f, extraFeaturesFields);
}

Node Codec<core::AllGameData>::encode(const core::AllGameData& g) { return encodeRecord<Codec>(g, allGameDataFields); }
bool Codec<core::AllGameData>::decode(const Node& n, core::AllGameData& out, Failure& f) {
  return decodeRecord<Codec>(n, out, f, allGameDataFields);
}

}  // namespace storage::codec
