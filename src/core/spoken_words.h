// What the game says aloud: moves, check and mate, the end of a match, low clocks, refused moves
// and squares, in the player's language. The words come from the texts ("say..." keys), so each
// language keeps its own order; only "{name}" slots are filled here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/castling.h"
#include "core/game_records.h"

namespace core {

// A move as it is spoken, taken from the board before the move.
struct SpokenMove {
  int piece = 0;     // kind (pedone .. re)
  bool white = true;
  std::string to;    // destination square
  int captured = 0;  // kind taken, 0 none
  bool enPassant = false;
  int castling = 0;  // 0 none, 1 short (king to g), 2 long (king to c)
  char promotion = 0;  // 'q', 'r', 'b', 'n' once chosen
};

// How the position stands after the move.
enum class SpokenStatus { none, check, mate, stalemate };

// The move `move` on `board` (the position before it); nothing for a malformed move or an empty
// origin.
std::optional<SpokenMove> spokenMoveOf(const Board& board, const std::string& move, bool chess960);

// "{slot}" replaced by its value, for each pair.
std::string fillSlots(std::string text, const std::vector<std::pair<std::string, std::string>>& slots);
// Two sentences: the first ends with a full stop unless it ends with its own mark.
std::string joinSentences(const std::string& first, const std::string& second);

std::string pieceWord(int kind);
// The kind a promotion letter ("qrbn") names; 0 for any other.
int kindOfLetter(char letter);
std::string sideWord(bool white);
std::string moveWords(const SpokenMove& move, SpokenStatus status);
// The end of a match: its event and its cause (text keys).
std::string endWords(const std::string& eventKey, const std::string& causeKey);
std::string lowClockWords(bool white);
// A square and what stands there.
std::string squareWords(const Board& board, int col, int riga);
// A refused move: the reason's key and its slots.
std::string refusedWords(const std::string& reasonKey, const std::vector<std::pair<std::string, std::string>>& slots);

}  // namespace core
