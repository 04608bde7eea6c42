#include "core/typed_move.h"

#include <algorithm>
#include <cctype>

#include "engine/library/move_notation.h"
#include "engine/library/movegen.h"

namespace core {

namespace {

// What is compared while typing: no "=", check marks or spaces; 0 as O.
std::string loose(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '=' || c == '+' || c == '#' || c == ' ') continue;
    out += c == '0' ? 'O' : c;
  }
  return out;
}

bool isPieceLetter(char c, const PieceLetters& l) {
  return c == l.king || c == l.queen || c == l.rook || c == l.bishop || c == l.knight;
}

// A piece's move without the square it leaves: "Nbxd2" -> "Nxd2", so "Nd" finds both knights.
std::string withoutFrom(const std::string& san, const PieceLetters& l) {
  if (san.size() < 3 || !isPieceLetter(san.front(), l) || san[1] == '-') return san;
  return std::string{san.front()} + (san.find('x') != std::string::npos ? "x" : "") + san.substr(san.size() - 2);
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// How many legal moves a piece move without its from-square could be ("Nd2" for Nbd2 and Nfd2).
int sameTargetMoves(const chess::Position& pos, std::string_view typed, const PieceLetters& letters) {
  std::string want = loose(typed);
  if (want.empty()) return 0;
  want.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(want.front())));
  if (!isPieceLetter(want.front(), letters)) return 0;
  chess::MoveList list;
  chess::generateLegal(pos, list);
  int count = 0;
  for (chess::Move m : list) {
    const std::string san = loose(sanOf(pos, m, letters));
    if (isPieceLetter(san.front(), letters) && withoutFrom(san, letters) == want) ++count;
  }
  return count;
}

}  // namespace

std::vector<TypedCandidate> typedMatches(const chess::Position& pos, std::string_view typed, const PieceLetters& letters) {
  std::vector<TypedCandidate> out;
  const std::string want = loose(typed);
  if (want.empty()) return out;
  // A lower-case piece letter may stand for the piece as well as for a file.
  std::string asPiece = want;
  asPiece.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(asPiece.front())));
  if (!isPieceLetter(asPiece.front(), letters)) asPiece = want;
  chess::MoveList list;
  chess::generateLegal(pos, list);
  for (chess::Move m : list) {
    TypedCandidate c{sanOf(pos, m, letters), chess::moveText(m, pos.chess960())};
    const std::string san = loose(c.san);
    const std::string bare = withoutFrom(san, letters);
    if (startsWith(san, want) || startsWith(san, asPiece) || startsWith(bare, want) || startsWith(bare, asPiece) ||
        startsWith(c.coords, lowered(typed)))
      out.push_back(std::move(c));
  }
  return out;
}

TypedResult readTypedMove(const chess::Position& pos, std::string_view typed, const PieceLetters& letters) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  if (typed.empty()) return {};
  std::vector<chess::Move> named;
  auto add = [&](std::optional<chess::Move> m) {
    if (m && std::find(named.begin(), named.end(), *m) == named.end()) named.push_back(*m);
  };
  add(parseSan(pos, typed, letters));
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(typed.front())));
  // Whole coordinates name their squares; "b2c3" is never a bishop from the second rank.
  if (first != typed.front() && isPieceLetter(first, letters) && !chess::parseMove(pos, lowered(typed))) {
    std::string upper(typed);
    upper.front() = first;
    add(parseSan(pos, upper, letters));
  }
  // A promotion's piece letter may come in either case and with or without "=".
  std::string coords = lowered(typed);
  if (coords.size() == 6 && coords[4] == '=') coords.erase(4, 1);
  add(chess::parseMove(pos, coords));
  if (named.size() > 1) return {TypedVerdict::ambiguous, {}};
  if (named.empty()) return {sameTargetMoves(pos, typed, letters) > 1 ? TypedVerdict::ambiguous : TypedVerdict::unknown, {}};
  return {TypedVerdict::move, chess::moveText(named.front(), pos.chess960())};
}

}  // namespace core
