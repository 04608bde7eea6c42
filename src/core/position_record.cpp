/*
 * Keeps a match as library positions and converts between those and the game's board of piece
 * codes. fromFen() stores the start with its repetition key, then play() adds the position before,
 * the move and the new key together, so there is one more key than moves and the last key belongs
 * to the current position. The board functions at the end hold no state and build their FEN fields
 * from the piece codes alone.
 */
#include "core/position_record.h"

#include <algorithm>

#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"

namespace core {

namespace {

// Piece codes by the library's piece (white pawn..king, black pawn..king).
constexpr int kCodes[12] = {pedoneBianco, cavalloBianco, alfiereBianco, torreBianco, reginaBianco, reBianco,
                            pedoneNero,   cavalloNero,   alfiereNero,   torreNero,   reginaNero,   reNero};

}  // namespace

RepetitionKey repetitionKeyOf(const chess::Position& pos) {
  RepetitionKey key;
  for (chess::Square s = 0; s < 64; ++s) key.placement[static_cast<size_t>(s)] = pos.pieceOn(s);
  key.side = pos.sideToMove();
  for (chess::Color c : {chess::white, chess::black})
    for (chess::CastlingSide side : {chess::kingSide, chess::queenSide}) key.castling[c][side] = pos.castlingRook(c, side);
  // The square counts only when a capture there can really be played.
  if (pos.enPassant() != chess::noSquare) {
    // A square left in the key when no pawn can take there would make two otherwise equal
    // positions compare as different, and a repetition would be missed.
    chess::MoveList legal;
    chess::generateLegal(pos, legal);
    if (std::any_of(legal.begin(), legal.end(), [](chess::Move m) { return m.kind() == chess::MoveKind::enPassant; }))
      key.enPassant = pos.enPassant();
  }
  return key;
}

std::optional<PositionRecord> PositionRecord::fromFen(const std::string& fen, bool chess960, std::string* error) {
  auto pos = chess::Position::fromFen(fen, chess960, error);
  if (!pos) return std::nullopt;
  PositionRecord record;
  record.start_ = record.current_ = *pos;
  record.keys_.push_back(repetitionKeyOf(*pos));
  return record;
}

bool PositionRecord::play(const std::string& move) {
  auto m = chess::parseMove(current_, move);
  if (!m) return false;
  // Copied before makeMove() changes current_. The undo data is dropped afterwards, since before_
  // holds whole positions.
  before_.push_back(current_);
  chess::Undo undo;
  current_.makeMove(*m, undo);
  moves_.push_back(*m);
  keys_.push_back(repetitionKeyOf(current_));
  return true;
}

std::vector<std::string> PositionRecord::legalMoves() const {
  chess::MoveList list;
  chess::generateLegal(current_, list);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(list.size));
  for (chess::Move m : list) out.push_back(chess::moveText(m, current_.chess960()));
  return out;
}

int PositionRecord::repetitions() const {
  // Relies on fromFen() having stored the start's key. The last key is left out of the count, so a
  // first occurrence gives 0 and a third gives 2.
  const RepetitionKey& now = keys_.back();
  return static_cast<int>(std::count(keys_.begin(), keys_.end() - 1, now));
}

chess::Piece pieceOfCode(int code) {
  for (int p = 0; p < 12; ++p)
    if (kCodes[p] == code) return static_cast<chess::Piece>(p);
  return chess::noPiece;
}

int codeOfPiece(chess::Piece piece) { return piece < 12 ? kCodes[piece] : vuoto; }

Board boardOf(const chess::Position& pos) {
  Board board{};
  for (chess::Square s = 0; s < 64; ++s) board[chess::fileOf(s)][chess::rankOf(s)] = codeOfPiece(pos.pieceOn(s));
  return board;
}

std::string placementOf(const Board& board) {
  static constexpr const char* kLetters = "PNBRQKpnbrqk";
  std::string out;
  // FEN lists rank 8 first. A run of empty squares is written when a piece or the rank's end stops
  // it: a lone white king on the e-file gives 4K3.
  for (int riga = 7; riga >= 0; --riga) {
    int empty = 0;
    for (int col = 0; col < 8; ++col) {
      chess::Piece p = pieceOfCode(board[col][riga]);
      if (p == chess::noPiece) {
        ++empty;
        continue;
      }
      if (empty) out += static_cast<char>('0' + empty);
      empty = 0;
      out += kLetters[p];
    }
    if (empty) out += static_cast<char>('0' + empty);
    if (riga > 0) out += '/';
  }
  return out;
}

std::string castlingFieldOf(const Board& board, bool chess960) {
  std::string field;
  for (bool white : {true, false}) {
    const int riga = white ? 0 : 7;
    const int king = white ? reBianco : reNero, rook = white ? torreBianco : torreNero;
    int kings = 0, kingCol = -1;
    for (auto& column : board)
      for (int code : column) kings += code == king;
    for (int col = 0; col < 8; ++col)
      if (board[col][riga] == king) kingCol = col;
    // Kings are counted over the whole board, so a second king of the same colour removes that
    // side's rights even when one stands on its home square.
    if (kings != 1 || kingCol < 0 || (!chess960 && kingCol != 4)) continue;
    for (int step : {1, -1}) {  // king side first, as the library writes them
      int rookCol = -1;
      // Scans from the board's edge towards the king, so the first rook met is the outermost. In
      // Chess960, a white king on f1 with rooks on b1 and g1 gives G, then B.
      for (int col = step > 0 ? 7 : 0; col != kingCol; col -= step)
        if (board[col][riga] == rook) {
          rookCol = col;
          break;
        }
      if (rookCol < 0 || (!chess960 && rookCol != (step > 0 ? 7 : 0))) continue;
      char letter = chess960 ? static_cast<char>('A' + rookCol) : (step > 0 ? 'K' : 'Q');
      field += white ? letter : static_cast<char>(letter - 'A' + 'a');
    }
  }
  return field.empty() ? "-" : field;
}

// The counters are clamped to what a FEN allows: a negative halfmove clock becomes 0 and a move
// number below 1 becomes 1.
std::string startFenOf(const Board& board, bool whiteToMove, bool chess960, int halfmoveClock, int fullmoveNumber) {
  return placementOf(board) + (whiteToMove ? " w " : " b ") + castlingFieldOf(board, chess960) + " - " +
         std::to_string(std::max(0, halfmoveClock)) + " " + std::to_string(std::max(1, fullmoveNumber));
}

}  // namespace core
