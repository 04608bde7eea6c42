// The position of the last "position" command: its start and the moves played since, every move
// checked. Applying a command that only extends the previous one costs just the new moves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/library/position.h"

namespace chess {

class GameRecord {
 public:
  GameRecord();

  // Takes the arguments of a "position" command ("startpos ..." or "fen ... [moves ...]").
  // A malformed command leaves the record unchanged; an illegal move is logged and it and the
  // moves after it are left out. Returns false when anything was refused.
  bool apply(std::string_view arguments, bool chess960);

  const Position& current() const { return current_; }
  const Position& start() const { return start_; }
  const std::vector<Move>& moves() const { return moves_; }

 private:
  Position start_;
  Position current_;
  std::vector<Move> moves_;
  // The command as last applied, to recognise a command that only adds moves.
  std::string startText_;
  std::vector<std::string> moveTexts_;
  bool chess960_ = false;
};

}  // namespace chess
