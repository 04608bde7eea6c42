// The board model and the small records of one match: piece codes, squares, Pedina, MoveInfo,
// the per-match settings ExtraFeatures and the saved-game record AllGameData. uiGame holds them
// (and names them as its nested types); storage writes AllGameData to its files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/date_time.h"

namespace core {

// Piece codes: 0 empty, white codes odd (2 * kind - 1), black codes even (2 * kind).
inline constexpr int vuoto = 0;
inline constexpr int pedoneBianco = 1;
inline constexpr int pedoneNero = 2;
inline constexpr int alfiereBianco = 3;
inline constexpr int alfiereNero = 4;
inline constexpr int cavalloBianco = 5;
inline constexpr int cavalloNero = 6;
inline constexpr int torreBianco = 7;
inline constexpr int torreNero = 8;
inline constexpr int reginaBianco = 9;
inline constexpr int reginaNero = 10;
inline constexpr int reBianco = 11;
inline constexpr int reNero = 12;

// Piece kinds, in the order of every table indexed by kind.
inline constexpr int pedone = 1;
inline constexpr int alfiere = 2;
inline constexpr int cavallo = 3;
inline constexpr int torre = 4;
inline constexpr int regina = 5;
inline constexpr int re = 6;

// Colours.
inline constexpr bool bianco = true;
inline constexpr bool nero = false;

inline constexpr std::string_view colonne = "abcdefgh";

// An 8x8 board indexed [col][riga]: col 0..7 is file a..h, riga 0..7 rank 1..8.
template <class T>
using Grid = std::array<std::array<T, 8>, 8>;
using Board = Grid<int>;

// The highlight of a square; values index uiGame::colors.
enum class cellColor : int { bianco = 0, verde = 1, rosso = 2, giallo = 3 };

// What an open confirmation will do. `resign`, `offerDraw` (two people on one device: the other
// accepts on the card) and `answerDraw` (a linked peer's offer) come after the original five.
enum class action : int {
  nothing = 0,
  quit = 1,
  newGame = 2,
  endQuit = 3,
  endNewGame = 4,
  editClose = 5,
  resign = 6,
  offerDraw = 7,
  answerDraw = 8,
};

// One piece on one square; tipo 0 is an empty square (then colore is false).
struct Pedina {
  int tipo = 0;
  bool colore = nero;
  int col = 0;
  int riga = 0;

  Pedina() = default;
  Pedina(const Pedina&) = default;
  Pedina& operator=(const Pedina&) = default;
  // `sfondo`, the square's colour, is accepted and not kept.
  Pedina(int tipo_, bool colore_, int /*sfondo*/, int riga_, int col_)
      : tipo(tipo_), colore(colore_), col(col_), riga(riga_) {}
  bool operator==(const Pedina&) const = default;
};

// One executed move with what taking it back needs. A move entering the game is appended as
// (move, -1, -1, false, -1, 0); executing it fills ID1, ID2, cattura, enPassant, cattEnPass, ID3
// and previousFiftyCount (and promozione with the fifth letter). A taken-back record keeps every
// field, so replaying it reproduces the same move, promotion letter included.
struct MoveInfo {
  std::string move;            // e2e4, or e7e8q with the promotion letter
  int ID1 = -1;                // piece id of the moving piece
  int ID2 = -1;                // captured piece, or the rook of a castling; -1 for none
  bool promozione = false;
  bool enPassant = false;
  int cattura = 0;             // code that stood on the destination (0 for castling, en passant)
  int cattEnPass = 0;          // code of the pawn taken en passant
  int ID3 = -1;                // piece id of the pawn taken en passant
  int previousFiftyCount = 0;  // fiftyCounter before the move

  MoveInfo() = default;
  MoveInfo(std::string move_, int ID1_, int ID2_, bool promozione_, int cattura_, int previousFiftyCount_)
      : move(std::move(move_)), ID1(ID1_), ID2(ID2_), promozione(promozione_), cattura(cattura_),
        previousFiftyCount(previousFiftyCount_) {}
  bool operator==(const MoveInfo&) const = default;
};

// The settings of one match, copied from settings::features when the match is set up and stored
// with a saved game.
struct ExtraFeatures {
  bool isCpuPlaying = false;  // the opponent is the engine (or the other device)
  bool userColor = false;     // colour of the person holding this device; true white
  bool cpuColor = false;      // the opponent's colour
  bool whiteFirst = false;
  bool chess960 = false;
  bool timedGame = false;
  int timing = 0;             // index into features::timingSets
  bool operator==(const ExtraFeatures&) const = default;
};

using CellCheck = std::optional<std::pair<int, int>>;  // (col, riga) of the king in check

// The saved-game record, fields in their declaration order.
struct AllGameData {
  bool player = false;
  bool threeDim = true;
  bool whiteView = true;
  platform::DateTime inizio;
  bool changingScreen = false;
  bool promoteChoice = false;
  bool boardButtonsChoice = false;
  bool settingsView = false;
  bool editMode = false;
  bool checksToCheck = false;
  bool matchFinished = false;
  bool matchDraw = false;
  bool isMatchAltered = false;
  int fiftyCounter = 0;
  Board startingChessboard{};
  std::array<int, 2> playerMoves{};
  platform::DateTime startOfTurn;
  platform::TimeSpan whiteHourGlass;
  platform::TimeSpan blackHourGlass;
  platform::TimeSpan initialDuration;
  std::string startpos;
  std::vector<MoveInfo> moves;
  std::vector<MoveInfo> redoMoves;
  std::array<std::array<int, 5>, 2> deadPawnsCount{};
  Board board{};
  CellCheck cellCheck;
  ExtraFeatures extraFeatures;
  int level = 0;
};

// kind = floor((code + 1) / 2), white when the code is odd.
inline Pedina getInfo(int col, int riga, int contenuto) {
  Pedina p;
  p.tipo = (contenuto + 1) / 2;
  p.colore = contenuto % 2 == 1;
  p.col = col;
  p.riga = riga;
  return p;
}

inline void copyBoard(const Board& source, Board& dest) { dest = source; }

inline std::vector<std::string> StringFromMoveInfo(const std::vector<MoveInfo>& moves) {
  std::vector<std::string> out;
  out.reserve(moves.size());
  for (auto& m : moves) out.push_back(m.move);
  return out;
}

// "e2" for [4, 1].
inline std::string squareName(int col, int riga) {
  return {colonne[static_cast<size_t>(col)], static_cast<char>('1' + riga)};
}

// A square name parsed back; nothing for a name outside the board.
inline std::optional<std::pair<int, int>> parseSquare(std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  auto col = colonne.find(name[0]);
  int riga = name[1] - '1';
  if (col == std::string_view::npos || riga < 0 || riga > 7) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(col), riga};
}

}  // namespace core
