/*
 * Turns moves into standard algebraic notation and back, with piece letters that depend on the
 * language. Both directions lean on the legal move generator: writing uses it to see which other
 * pieces could reach the same square, and reading takes a token apart and looks for the one legal
 * move that fits the parts. Reading is the more lenient side, accepting zeros for castling, a
 * missing "=" and trailing marks that writing never produces. No state is kept between calls, and
 * the position passed in is not changed.
 */
#include "core/san.h"

#include "engine/library/movegen.h"

namespace core {

namespace {

using chess::Move;
using chess::MoveKind;
using chess::PieceType;
using chess::Position;
using chess::Square;

char fileLetter(Square s) { return static_cast<char>('a' + chess::fileOf(s)); }
char rankDigit(Square s) { return static_cast<char>('1' + chess::rankOf(s)); }

// Castling stays on one rank, where a larger square number means nearer the h-file.
bool kingSideCastling(Move m) { return m.to() > m.from(); }

// "+", "#" or nothing, by playing the move.
std::string checkMark(const Position& before, Move m) {
  Position after = before;
  chess::Undo undo;
  after.makeMove(m, undo);
  // After the move it is the opponent's turn, so this asks about their king. A stalemate leaves
  // here too and gets no mark.
  if (!after.inCheck()) return {};
  chess::MoveList replies;
  chess::generateLegal(after, replies);
  return replies.size == 0 ? "#" : "+";
}

bool isCapture(const Position& pos, Move m) {
  // An en passant target square is empty, so the kind has to tell it. Castling is ruled out before
  // the target is looked at, so a piece standing there does not make it a capture.
  return m.kind() == MoveKind::enPassant || (m.kind() != MoveKind::castling && pos.pieceOn(m.to()) != chess::noPiece);
}

std::optional<PieceType> pieceOfLetter(char c, const PieceLetters& letters) {
  // The pawn is left out because it has no letter; splitSan assumes a pawn when no capital leads.
  for (PieceType t : {chess::king, chess::queen, chess::rook, chess::bishop, chess::knight})
    if (letters.of(t) == c) return t;
  return std::nullopt;
}

// A SAN token taken apart. Files and ranks are -1 when not given.
struct SanParts {
  bool castling = false, longCastling = false;
  PieceType piece = chess::pawn;
  int fromFile = -1, fromRank = -1;
  Square to = chess::noSquare;
  std::optional<PieceType> promotion;
};

// Peels the token from both ends, so the order matters. "bxc8=Q+" loses "+", then "Q" and "=",
// then the target c8, then "x", which leaves "b" as the origin file. Only the form is checked
// here; parseSan decides whether such a move exists.
std::optional<SanParts> splitSan(std::string_view t, const PieceLetters& letters) {
  while (!t.empty() && (t.back() == '+' || t.back() == '#' || t.back() == '!' || t.back() == '?')) t.remove_suffix(1);
  if (t.size() > 4 && t.substr(t.size() - 4) == "e.p.") t.remove_suffix(4);
  SanParts p;
  if (t == "O-O" || t == "0-0" || t == "O-O-O" || t == "0-0-0") {
    p.castling = true;
    p.longCastling = t.size() == 5;
    return p;
  }
  if (t.empty()) return std::nullopt;
  if (t[0] >= 'A' && t[0] <= 'Z') {
    auto piece = pieceOfLetter(t[0], letters);
    if (!piece) return std::nullopt;
    p.piece = *piece;
    t.remove_prefix(1);
  }
  // The promotion at the end: "=Q" or "Q".
  if (!t.empty() && t.back() >= 'A' && t.back() <= 'Z') {
    auto promo = pieceOfLetter(t.back(), letters);
    // Only a pawn promotes, and never to a king, so "NQ" or "e8=K" is refused.
    if (!promo || *promo == chess::king || p.piece != chess::pawn) return std::nullopt;
    p.promotion = *promo;
    t.remove_suffix(1);
    if (!t.empty() && t.back() == '=') t.remove_suffix(1);
  }
  if (t.size() < 2) return std::nullopt;
  char f = t[t.size() - 2], r = t[t.size() - 1];
  if (f < 'a' || f > 'h' || r < '1' || r > '8') return std::nullopt;
  p.to = chess::makeSquare(f - 'a', r - '1');
  t.remove_suffix(2);
  if (!t.empty() && (t.back() == 'x' || t.back() == ':')) t.remove_suffix(1);
  // What is left can only be the origin, a file before a rank, each at most once. "R1e2" leaves
  // "1" (rank 0), and "e2e4" leaves "e2", so a full origin is read as well.
  for (char c : t) {
    if (c >= 'a' && c <= 'h' && p.fromFile < 0 && p.fromRank < 0) p.fromFile = c - 'a';
    else if (c >= '1' && c <= '8' && p.fromRank < 0) p.fromRank = c - '1';
    else return std::nullopt;
  }
  return p;
}

}  // namespace

char PieceLetters::of(PieceType t) const {
  switch (t) {
    case chess::king: return king;
    case chess::queen: return queen;
    case chess::rook: return rook;
    case chess::bishop: return bishop;
    case chess::knight: return knight;
    default: return '\0';
  }
}

PieceLetters pieceLettersFor(std::string_view language) {
  if (language == "italiano") return kItalianLetters;
  if (language == "deutsch") return kGermanLetters;
  // Any other language name, including a different spelling or case, gets the English letters.
  return kEnglishLetters;
}

// The move must be legal in `before`, as it is played on a copy to find the check mark.
std::string sanOf(const Position& before, Move m, const PieceLetters& letters) {
  std::string out;
  if (m.kind() == MoveKind::castling) {
    out = kingSideCastling(m) ? "O-O" : "O-O-O";
    return out + checkMark(before, m);
  }
  const PieceType type = chess::typeOf(before.pieceOn(m.from()));
  const bool capture = isCapture(before, m);
  if (type == chess::pawn) {
    // A pawn capture names its file even when no other pawn could capture there, so pawns need no
    // search for rivals.
    if (capture) out += fileLetter(m.from());
  } else {
    out += letters.of(type);
    // Another piece of the kind that can go there too: the file tells them apart, else the
    // rank, else both.
    chess::MoveList legal;
    // Legal moves rather than mere attacks: a pinned knight that cannot go there does not force a
    // longer name.
    chess::generateLegal(before, legal);
    bool ambiguous = false, sameFile = false, sameRank = false;
    for (Move other : legal) {
      if (other == m || other.to() != m.to() || other.kind() == MoveKind::castling ||
          chess::typeOf(before.pieceOn(other.from())) != type)
        continue;
      ambiguous = true;
      sameFile |= chess::fileOf(other.from()) == chess::fileOf(m.from());
      sameRank |= chess::rankOf(other.from()) == chess::rankOf(m.from());
    }
    // Knights on b1 and f3 that both reach d2 share no file, giving "Nbd2". Rooks on a1 and a5
    // heading for a3 share only the file, giving "R1a3". A queen on a1 with others on a3 and c1
    // needs both, giving "Qa1b2".
    if (ambiguous && (!sameFile || sameRank)) out += fileLetter(m.from());
    if (ambiguous && sameFile) out += rankDigit(m.from());
  }
  if (capture) out += 'x';
  out += fileLetter(m.to());
  out += rankDigit(m.to());
  if (m.kind() == MoveKind::promotion) {
    out += '=';
    out += letters.of(m.promotion());
  }
  return out + checkMark(before, m);
}

std::optional<Move> parseSan(const Position& pos, std::string_view token, const PieceLetters& letters) {
  auto parts = splitSan(token, letters);
  if (!parts) return std::nullopt;
  chess::MoveList legal;
  chess::generateLegal(pos, legal);
  std::optional<Move> found;
  for (Move m : legal) {
    bool fits;
    if (parts->castling) {
      // The two flags are opposites, so they differ exactly when the sides agree.
      fits = m.kind() == MoveKind::castling && kingSideCastling(m) != parts->longCastling;
    } else {
      // An origin that was not given (-1) matches any piece. The promotion has to agree both ways:
      // a bare "e8" does not fit a promoting pawn, and "e4=Q" fits nothing.
      fits = m.kind() != MoveKind::castling && m.to() == parts->to &&
             chess::typeOf(pos.pieceOn(m.from())) == parts->piece &&
             (parts->fromFile < 0 || chess::fileOf(m.from()) == parts->fromFile) &&
             (parts->fromRank < 0 || chess::rankOf(m.from()) == parts->fromRank) &&
             (m.kind() == MoveKind::promotion) == parts->promotion.has_value() &&
             (!parts->promotion || m.promotion() == *parts->promotion);
    }
    if (!fits) continue;
    // A token such as "Nd2" with two knights able to go there is refused rather than settled by
    // move order.
    if (found) return std::nullopt;  // more than one
    found = m;
  }
  return found;
}

}  // namespace core
