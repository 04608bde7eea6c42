/*
 * Splits a position command into its start text and move words, compares both with what is stored,
 * then either plays on from the current board or sets the start up afresh. Parsing and making
 * alternate, because a move's text only has meaning on the board its predecessors leave. The
 * stored texts must match the moves really played, or the next comparison would skip wrongly.
 */
#include "engine/library/game_record.h"

#include "engine/library/library_log.h"
#include "engine/library/move_notation.h"
#include "engine/library/words.h"

namespace chess {

GameRecord::GameRecord() : start_(Position::startPosition()), current_(start_), startText_("startpos") {}

bool GameRecord::apply(std::string_view arguments, bool chess960) {
  auto tokens = splitWords(arguments);
  size_t movesAt = 0;
  while (movesAt < tokens.size() && tokens[movesAt] != "moves") ++movesAt;
  std::string startText;
  for (size_t i = 0; i < movesAt; ++i) startText += (i ? " " : "") + std::string(tokens[i]);
  // Without a "moves" word movesAt equals the token count, so min keeps the iterator in range:
  // "startpos" gives min(2, 1) = 1 and no moves.
  std::vector<std::string_view> moveTexts(tokens.begin() + std::min(movesAt + 1, tokens.size()), tokens.end());

  // The size test must precede std::equal, which reads as many new words as are stored. After e2e4
  // e7e5, a command adding g1f3 starts at index 2; a shorter one is replayed from the start.
  bool extendsPrevious = startText == startText_ && chess960 == chess960_ && moveTexts.size() >= moveTexts_.size() &&
                         std::equal(moveTexts_.begin(), moveTexts_.end(), moveTexts.begin());
  size_t firstNew = moveTexts_.size();
  if (!extendsPrevious) {
    Position start;
    if (startText == "startpos") {
      start = Position::startPosition();
    } else if (startText.starts_with("fen ")) {
      std::string error, repairs;
      auto parsed = Position::fromFen(std::string_view(startText).substr(4), chess960, &error, &repairs);
      if (!parsed) {
        libraryLog("position refused, the previous one is kept: " + error + ": " + startText);
        return false;
      }
      if (!repairs.empty()) libraryLog("position repaired: " + repairs);
      start = *parsed;
    } else {
      libraryLog("position refused, the previous one is kept: neither startpos nor fen");
      return false;
    }
    // Reached only with a valid start, so the refusals above leave the record untouched.
    start_ = current_ = start;
    moves_.clear();
    moveTexts_.clear();
    startText_ = startText;
    chess960_ = chess960;
    firstNew = 0;
  }
  for (size_t i = firstNew; i < moveTexts.size(); ++i) {
    auto move = parseMove(current_, moveTexts[i]);
    if (!move) {
      libraryLog("illegal move " + std::string(moveTexts[i]) + " in position command; the position before it is kept");
      return false;
    }
    Undo undo;
    current_.makeMove(*move, undo);
    moves_.push_back(*move);
    moveTexts_.emplace_back(moveTexts[i]);
  }
  return true;
}

}  // namespace chess
