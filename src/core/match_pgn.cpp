/*
 * Turns the facts of a match into a PgnGame: the moves, the result and an ordered list of tags.
 * The result is worked out once and used both for the game and for its Result tag. Optional tags
 * are added only when the match has something to say in them.
 */
#include "core/match_pgn.h"

#include <cstdio>

namespace core {

namespace {

std::string pgnDate(const platform::DateTime& date) {
  const auto c = date.civil();
  char text[16];
  // The remainder keeps the year to four digits, so a date such as 2024.03.09 fits the buffer.
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", c.year % 10000, c.month, c.day);
  return text;
}

std::string computerName(int level) { return "Computer (level " + std::to_string(level) + ")"; }

}  // namespace

std::string resultOf(const MatchFacts& match) {
  if (match.endType.empty()) return "*";
  // Comes before the side to move is looked at, as a draw has no loser.
  if (match.draw) return "1/2-1/2";
  return match.whiteToMove ? "0-1" : "1-0";
}

std::string terminationOf(const std::string& endType) {
  if (endType.empty()) return "unterminated";
  if (endType == "tempo esaurito") return "time forfeit";
  return "normal";
}

PgnGame pgnOfMatch(const MatchFacts& match) {
  PgnGame game;
  // Left empty for an ordinary start, which also keeps out the SetUp and FEN tags below.
  game.startFen = match.chess960 || match.edited ? match.startFen : std::string();
  game.chess960 = match.chess960;
  game.moves = match.moves;
  game.result = resultOf(match);
  std::string white = "Player 1", black = "Player 2";
  if (match.againstComputer) {
    white = match.computerWhite ? computerName(match.level) : "Player";
    black = match.computerWhite ? "Player" : computerName(match.level);
  }
  game.tags = {{"Event", "Casual game"}, {"Site", "Quorvath"}, {"Date", pgnDate(match.date)}, {"Round", "-"},
               {"White", white},         {"Black", black},      {"Result", game.result}};
  if (match.chess960) game.tags.push_back({"Variant", "Chess960"});
  if (!game.startFen.empty()) {
    game.tags.push_back({"SetUp", "1"});
    game.tags.push_back({"FEN", game.startFen});
  }
  if (match.timeControl)
    game.tags.push_back(
        {"TimeControl", std::to_string(match.timeControl->first) + "+" + std::to_string(match.timeControl->second)});
  game.tags.push_back({"Termination", terminationOf(match.endType)});
  return game;
}

}  // namespace core
