#include "engine/library/skill_ladder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/levels.h"
#include "engine/library/movegen.h"
#include "engine/library/move_notation.h"
#include "engine/library/words.h"

namespace chess {
namespace {

// Scores beyond this count as won or lost; a mate is worth a little more the sooner it comes.
constexpr int decisiveCp = 3000;
// Positions up to this full move are the opening, where even full strength varies its choice.
constexpr int openingLastMove = 12;
// "MultiPV" large enough for every legal move.
constexpr int allMoves = 256;

LevelStyle scored(int depth, int candidates, double spreadCp, double randomShare) {
  LevelStyle style;
  style.depth = depth;
  style.candidates = candidates;
  style.spreadCp = spreadCp;
  style.randomShare = randomShare;
  return style;
}

LevelStyle searched(int64_t nodes, int candidates, double spreadCp) {
  LevelStyle style;
  style.nodes = nodes;
  style.nodeJitter = 0.1;
  style.candidates = candidates;
  style.spreadCp = spreadCp;
  style.openingCandidates = 3;
  style.openingWindowCp = 10;
  return style;
}

std::optional<int> parseInteger(std::string_view word) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Gumbel noise: adding it to scores over a temperature and taking the largest picks each move
// with a probability that falls off exponentially with its loss.
double gumbel(std::mt19937_64& random) {
  double u = std::uniform_real_distribution<double>(std::numeric_limits<double>::min(), 1.0)(random);
  return -std::log(-std::log(u));
}

}  // namespace

const std::vector<LevelStyle>& ladderStyles() {
  // Levels 1-9 look one move deep at every legal move and choose with less noise level by level;
  // from level 10 Stockfish searches on a node budget that grows level by level. The figures are
  // set from matches of tools/ladder so that each level is about as much stronger as the last;
  // below about 2000 nodes strength comes in steps, one for each search depth Stockfish completes
  // (about 400, 650 and 1800 nodes for depths 5, 6 and 7 in the opening), so no two of these
  // levels fall on the same step.
  static const std::vector<LevelStyle> styles{
      scored(1, allMoves, 152, 0.20),  scored(1, allMoves, 125, 0.136), scored(1, allMoves, 101, 0.085),
      scored(1, allMoves, 76, 0.040),  scored(1, allMoves, 60, 0.018),  scored(1, allMoves, 47, 0.005),
      scored(1, allMoves, 34, 0),      scored(1, allMoves, 22, 0),      scored(1, allMoves, 9, 0),
      searched(320, 1, 0),             searched(500, 1, 0),             searched(880, 1, 0),
      searched(1470, 1, 0),            searched(2070, 1, 0),            searched(3360, 1, 0),
      searched(6200, 1, 0),            searched(9530, 1, 0),            searched(17400, 1, 0),
      searched(32200, 1, 0),           searched(100000, 1, 0),
  };
  return styles;
}

std::optional<int> ladderLevel(int skillOption, const GoLimits& limits) {
  using engine::levels::levelNodes;
  using engine::levels::skillLevels;
  if (limits.nodes <= 0 || limits.fallback || limits.depth || limits.wtime || limits.btime || limits.infinite)
    return std::nullopt;
  for (size_t i = 0; i < levelNodes.size(); ++i)
    if (skillLevels[i] == skillOption && levelNodes[i] == limits.nodes) return int(i) + 1;
  return std::nullopt;
}

void CandidateLines::take(std::string_view infoLine) {
  auto words = splitWords(infoLine);
  std::optional<int> index, score;
  std::string move;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "lowerbound" || words[i] == "upperbound") return;  // not a finished score
    if (words[i] == "multipv") index = parseInteger(words[i + 1]);
    if (words[i] == "score" && i + 2 < words.size()) {
      auto value = parseInteger(words[i + 2]);
      if (!value) return;
      if (words[i + 1] == "cp") score = std::clamp(*value, -decisiveCp, decisiveCp);
      if (words[i + 1] == "mate") score = *value > 0 ? 2 * decisiveCp - *value : -2 * decisiveCp - *value;
    }
    if (words[i] == "pv") {
      move = std::string(words[i + 1]);
      break;
    }
  }
  if (!index || *index < 1 || *index > allMoves || !score || move.empty()) return;
  if (lines_.size() < size_t(*index)) lines_.resize(size_t(*index));
  lines_[size_t(*index) - 1] = {move, *score};
}

std::vector<Candidate> CandidateLines::candidates() const {
  std::vector<Candidate> found;
  for (const Candidate& c : lines_)
    if (!c.move.empty()) found.push_back(c);
  return found;
}

std::optional<int> CandidateLines::bestScore() const {
  std::optional<int> best;
  for (const Candidate& c : lines_)
    if (!c.move.empty() && (!best || c.scoreCp > *best)) best = c.scoreCp;
  return best;
}

SkillLadder::SkillLadder() { seedRandomly(); }

void SkillLadder::seed(uint64_t value) { random_.seed(value); }

void SkillLadder::seedRandomly() {
  std::random_device device;
  random_.seed((uint64_t(device()) << 32) ^ device());
}

std::optional<LevelSearch> SkillLadder::plan(int skillOption, const GoLimits& asked, const Position& pos) {
  auto level = ladderLevel(skillOption, asked);
  if (!level) return std::nullopt;
  const LevelStyle& style = ladderStyles()[size_t(*level) - 1];
  LevelSearch search;
  search.level = *level;
  search.candidates = style.candidates;
  search.spreadCp = style.spreadCp;
  search.randomShare = style.randomShare;
  search.limits.movetime = asked.movetime;
  if (style.depth > 0) {
    search.limits.depth = style.depth;
  } else {
    double cut = std::uniform_real_distribution<double>(0, style.nodeJitter)(random_);
    search.limits.nodes = std::max<int64_t>(1, int64_t(double(style.nodes) * (1 - cut)));
  }
  if (pos.fullmoveNumber() <= openingLastMove && style.openingCandidates > search.candidates) {
    search.candidates = style.openingCandidates;
    search.windowCp = style.openingWindowCp;
  }
  return search;
}

std::string SkillLadder::choose(const LevelSearch& search, const std::vector<Candidate>& candidates,
                                const Position& pos, const std::string& stockfishMove) {
  MoveList legal;
  generateLegal(pos, legal);
  if (legal.size == 0) return stockfishMove;
  if (search.randomShare > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < search.randomShare)
    return moveText(legal.moves[std::uniform_int_distribution<int>(0, legal.size - 1)(random_)], pos.chess960());
  std::vector<const Candidate*> fitting;
  for (const Candidate& c : candidates)
    if (parseMove(pos, c.move)) fitting.push_back(&c);
  if (fitting.empty()) return stockfishMove;
  int best = (*std::max_element(fitting.begin(), fitting.end(),
                                [](auto* a, auto* b) { return a->scoreCp < b->scoreCp; }))->scoreCp;
  const Candidate* pick = nullptr;
  double pickValue = -std::numeric_limits<double>::infinity();
  for (const Candidate* c : fitting) {
    if (search.windowCp > 0 && c->scoreCp < best - search.windowCp) continue;
    // Inside the opening window every candidate is as good as the best.
    double value = search.windowCp > 0 ? gumbel(random_) : c->scoreCp + search.spreadCp * gumbel(random_);
    if (value > pickValue) {
      pickValue = value;
      pick = c;
    }
  }
  return pick ? pick->move : stockfishMove;
}

std::string SkillLadder::answer(const LevelSearch& search, const std::vector<std::string>& infoLines,
                                const Position& pos, const std::string& bestMoveLine) {
  auto words = splitWords(bestMoveLine);
  std::string stockfishMove = words.size() > 1 ? std::string(words[1]) : std::string();
  CandidateLines lines;
  for (const std::string& line : infoLines) lines.take(line);
  std::string move = choose(search, lines.candidates(), pos, stockfishMove);
  return move == stockfishMove ? bestMoveLine : "bestmove " + move;
}

std::vector<OptionValue> stockfishStyleOptions(const std::optional<LevelSearch>& search, int skillOption) {
  return {{"Skill Level", std::to_string(search ? fullSkill : skillOption)},
          {"MultiPV", std::to_string(search ? search->candidates : 1)}};
}

}  // namespace chess
