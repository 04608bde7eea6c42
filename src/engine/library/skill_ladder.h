// The library's own playing strengths. The game asks for a level by sending the skill option and
// the node budget of that level; the library recognises the pair and plays the level its own way:
// Stockfish at full skill scores several candidate moves and the library picks one, with a chosen
// spread below the best, from its own random stream (repeatable with the "Seed" option).
// A search that matches no level (a bare "go") goes to Stockfish as asked. A hint is never a
// level's: the game marks it with the library's own "hint" command and Stockfish searches it at
// full skill, whatever the level.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/library/go_command.h"
#include "engine/library/sent_options.h"
#include "engine/library/position.h"

namespace chess {

// How one level plays. Stockfish searches either to a fixed depth or with a node budget, scoring
// `candidates` moves (MultiPV); the pick is the best candidate after adding Gumbel noise of
// `spreadCp` to each score (a softmax choice), except that a `randomShare` of moves is a uniform
// pick among all legal moves. In the opening, `openingCandidates` moves within `openingWindowCp`
// of the best are shared out the same way, so full-strength levels vary their games too.
struct LevelStyle {
  int depth = 0;         // > 0: "go depth N"
  int64_t nodes = 0;     // else "go nodes N", shortened at random by up to `nodeJitter`
  double nodeJitter = 0;
  int candidates = 1;
  double spreadCp = 0;
  double randomShare = 0;
  int openingCandidates = 1;
  double openingWindowCp = 0;
};

// The twenty styles, level 1 first.
const std::vector<LevelStyle>& ladderStyles();

// The level (1..20) of a search: the skill option and the node budget must be a level's pair
// of the game's tables, and the search must not ask for anything else but a move time. A budget
// the library put in place of refused limits is never a level's.
std::optional<int> ladderLevel(int skillOption, const GoLimits& limits);

// One Stockfish candidate of the current search: the move as text and its score for the mover.
struct Candidate {
  std::string move;
  int scoreCp = 0;
};

// Keeps the latest "info ... multipv N ... score ... pv MOVE" line of each candidate.
class CandidateLines {
 public:
  void clear() { lines_.clear(); }
  void take(std::string_view infoLine);
  std::vector<Candidate> candidates() const;
  // The best candidate's score: Stockfish's evaluation of the position for the side to move.
  std::optional<int> bestScore() const;

 private:
  std::vector<Candidate> lines_;  // index multipv - 1
};

// What to send Stockfish for one level search, and how to pick from its answer.
struct LevelSearch {
  int level = 0;
  int candidates = 1;     // MultiPV
  GoLimits limits;        // the "go" to send
  double spreadCp = 0;
  double windowCp = 0;    // > 0: only candidates this close to the best
  double randomShare = 0;
};

// Stockfish's own strongest "Skill Level".
inline constexpr int fullSkill = 20;

// The options Stockfish needs before a search: full skill and the candidates of a level
// search, or `skillOption` and one line for any other search.
std::vector<OptionValue> stockfishStyleOptions(const std::optional<LevelSearch>& search, int skillOption);

class SkillLadder {
 public:
  SkillLadder();
  // "Seed": a fixed stream from now on; "random": a fresh one.
  void seed(uint64_t value);
  void seedRandomly();

  // The plan for a search of `pos`, when the search is a level's.
  std::optional<LevelSearch> plan(int skillOption, const GoLimits& asked, const Position& pos);
  // The move to play: one of the candidates, a random legal move, or Stockfish's own choice when
  // no candidate fits the position.
  std::string choose(const LevelSearch& search, const std::vector<Candidate>& candidates, const Position& pos,
                     const std::string& stockfishMove);
  // The same from Stockfish's own lines: its "info" lines of the search and its "bestmove" line.
  // Returns the "bestmove" line to report.
  std::string answer(const LevelSearch& search, const std::vector<std::string>& infoLines, const Position& pos,
                     const std::string& bestMoveLine);

 private:
  std::mt19937_64 random_;
};

}  // namespace chess
