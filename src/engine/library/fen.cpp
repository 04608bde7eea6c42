// Position: reading and writing FEN, and the repair of castling and en passant fields.
#include <cstring>

#include "engine/library/position.h"
#include "engine/library/words.h"

namespace chess {
namespace {

constexpr const char* pieceLetters = "PNBRQKpnbrqk";

// The move counters are cut to these before anything counts on from them: far beyond any game,
// and far from where a move more would overflow.
constexpr int maxHalfmoveClock = 10000;
constexpr int maxFullmoveNumber = 10000;

// Reads a move counter of at least `lo`; a larger one than `hi` is cut to it, with a note.
bool parseCounter(std::string_view text, int lo, int hi, const char* name, int& value, std::string* repairs) {
  auto number = readBoundedNumber(text, -1, hi);  // any negative one is refused
  if (!number || number->value < lo) return false;
  value = int(number->value);
  if (number->clamped && repairs) {
    if (!repairs->empty()) *repairs += ", ";
    *repairs += std::string(name) + " cut to " + std::to_string(hi);
  }
  return true;
}

std::optional<Square> parseSquare(std::string_view text) {
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return {};
  return makeSquare(text[0] - 'a', text[1] - '1');
}

// The only king of colour c, or noSquare when it has none or several.
Square onlyKing(const Position& pos, Color c) {
  Bitboard kings = pos.pieces(c, king);
  return popCount(kings) == 1 ? lsb(kings) : noSquare;
}

bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

}  // namespace

Position Position::startPosition() {
  return *fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, nullptr);
}

// Takes K/Q/k/q (outermost rook, or the a/h rook in standard chess) and rook file letters.
bool Position::parseCastlingField(std::string_view field, std::string* error) {
  if (field == "-") return true;
  for (char ch : field) {
    Color c = (ch >= 'a' && ch <= 'z') ? black : white;
    char upper = c == black ? char(ch - 'a' + 'A') : ch;
    bool letter = upper == 'K' || upper == 'Q' || (upper >= 'A' && upper <= 'H');
    if (!letter) return fail(error, std::string("bad castling letter '") + ch + "'");
    Square kingSquare = onlyKing(*this, c);
    if (kingSquare == noSquare) continue;  // no single king: no right fits
    int backRank = relativeRank(c, 0);
    Square rookSquare = noSquare;
    if (upper == 'K' || upper == 'Q') {
      bool outward = upper == 'K';
      if (!chess960_) {
        rookSquare = makeSquare(outward ? 7 : 0, backRank);
      } else {
        // X-FEN: the outermost rook on that side of the king.
        for (int f = outward ? 7 : 0; f != fileOf(kingSquare); f += outward ? -1 : 1)
          if (board_[makeSquare(f, backRank)] == makePiece(c, rook)) {
            rookSquare = makeSquare(f, backRank);
            break;
          }
      }
      if (rookSquare == noSquare) rookSquare = makeSquare(outward ? 7 : 0, backRank);  // dropped later
    } else {
      rookSquare = makeSquare(upper - 'A', backRank);
    }
    // K and Q name their side themselves: a king on a corner file has its own square as one of
    // the two rook squares, and the right is dropped later, not read as the other side.
    CastlingSide side = upper == 'K'   ? kingSide
                        : upper == 'Q' ? queenSide
                                       : (fileOf(rookSquare) < fileOf(kingSquare) ? queenSide : kingSide);
    if (castlingRook_[c][side] != noSquare) return fail(error, "castling field names one side twice");
    castlingRook_[c][side] = rookSquare;
  }
  return true;
}

// Keeps a castling right only when its king and rook stand where the right needs them.
void Position::repairCastling(std::string* repairs) {
  for (Color c : {white, black}) {
    Square kingSquare = onlyKing(*this, c);
    for (CastlingSide side : {kingSide, queenSide}) {
      Square rookSquare = castlingRook_[c][side];
      if (rookSquare == noSquare) continue;
      int backRank = relativeRank(c, 0);
      bool fits = kingSquare != noSquare && rankOf(kingSquare) == backRank &&
                  board_[rookSquare] == makePiece(c, rook) &&
                  (side == kingSide ? rookSquare > kingSquare : rookSquare < kingSquare);
      if (fits && !chess960_)
        fits = fileOf(kingSquare) == 4 && fileOf(rookSquare) == (side == kingSide ? 7 : 0);
      if (fits) continue;
      castlingRook_[c][side] = noSquare;
      if (repairs) {
        if (!repairs->empty()) *repairs += ", ";
        *repairs += std::string(c == white ? "white " : "black ") +
                    (side == kingSide ? "king-side" : "queen-side") + " castling dropped";
      }
    }
  }
}

// Keeps the en passant square only when a pawn has just passed it and one of ours could take.
void Position::repairEnPassant() {
  if (enPassant_ == noSquare) return;
  Color us = side_;
  Square pushed = us == white ? enPassant_ - 8 : enPassant_ + 8;
  Square origin = us == white ? enPassant_ + 8 : enPassant_ - 8;
  bool fits = rankOf(enPassant_) == (us == white ? 5 : 2) && board_[pushed] == makePiece(~us, pawn) &&
              board_[enPassant_] == noPiece && board_[origin] == noPiece &&
              (pawnAttacks(~us, enPassant_) & pieces(us, pawn));
  if (!fits) enPassant_ = noSquare;
}

std::optional<Position> Position::fromFen(std::string_view fen, bool chess960, std::string* error,
                                          std::string* repairs) {
  auto fields = splitWords(fen);
  if (fields.size() < 4 || fields.size() > 6) {
    fail(error, "a FEN has 4 to 6 fields");
    return std::nullopt;
  }
  Position pos;
  pos.chess960_ = chess960;
  int file = 0, rank = 7;
  for (char ch : fields[0]) {
    if (ch == '/') {
      if (file != 8 || rank == 0) return fail(error, "bad rank in FEN board"), std::nullopt;
      file = 0;
      --rank;
    } else if (ch >= '1' && ch <= '8') {
      file += ch - '0';
      if (file > 8) return fail(error, "rank too long in FEN board"), std::nullopt;
    } else if (const char* p = std::strchr(pieceLetters, ch); p && ch) {
      if (file > 7) return fail(error, "rank too long in FEN board"), std::nullopt;
      pos.put(Piece(p - pieceLetters), makeSquare(file++, rank));
    } else {
      return fail(error, std::string("bad character '") + ch + "' in FEN board"), std::nullopt;
    }
  }
  if (file != 8 || rank != 0) return fail(error, "FEN board does not have 8 full ranks"), std::nullopt;

  if (fields[1] != "w" && fields[1] != "b") return fail(error, "side to move is not w or b"), std::nullopt;
  pos.side_ = fields[1] == "w" ? white : black;
  if (!pos.parseCastlingField(fields[2], error)) return std::nullopt;
  pos.repairCastling(repairs);
  if (fields[3] != "-") {
    auto ep = parseSquare(fields[3]);
    if (!ep) return fail(error, "bad en passant square"), std::nullopt;
    pos.enPassant_ = *ep;
    pos.repairEnPassant();
  }
  if (fields.size() > 4 &&
      !parseCounter(fields[4], 0, maxHalfmoveClock, "halfmove clock", pos.halfmoveClock_, repairs))
    return fail(error, "bad halfmove clock"), std::nullopt;
  if (fields.size() > 5 &&
      !parseCounter(fields[5], 1, maxFullmoveNumber, "move number", pos.fullmove_, repairs))
    return fail(error, "bad move number"), std::nullopt;
  return pos;
}

std::string Position::fen() const {
  std::string out;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      Piece p = board_[makeSquare(file, rank)];
      if (p == noPiece) {
        ++empty;
        continue;
      }
      if (empty) out += char('0' + empty);
      empty = 0;
      out += pieceLetters[p];
    }
    if (empty) out += char('0' + empty);
    if (rank) out += '/';
  }
  out += side_ == white ? " w " : " b ";
  std::string castling;
  for (Color c : {white, black})
    for (CastlingSide side : {kingSide, queenSide}) {
      Square rookSquare = castlingRook_[c][side];
      if (rookSquare == noSquare) continue;
      char letter = chess960_ ? char('A' + fileOf(rookSquare)) : (side == kingSide ? 'K' : 'Q');
      castling += c == white ? letter : char(letter - 'A' + 'a');
    }
  out += castling.empty() ? "-" : castling;
  out += ' ';
  if (enPassant_ == noSquare) {
    out += '-';
  } else {
    out += char('a' + fileOf(enPassant_));
    out += char('1' + rankOf(enPassant_));
  }
  out += ' ' + std::to_string(halfmoveClock_) + ' ' + std::to_string(fullmove_);
  return out;
}

}  // namespace chess
