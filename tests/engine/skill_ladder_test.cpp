// The library's own levels: which searches are a level's, how Stockfish's candidates are read,
// how one is chosen, and what the library sends a Stockfish for a level and for a hint.
#include "engine/library/skill_ladder.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine_library.h"
#include "settings/features.h"

namespace chess {
namespace {

using settings::features;
using ::testing::Contains;
using ::testing::HasSubstr;

GoLimits nodes(int64_t n, int64_t movetime = 0) {
  GoLimits limits;
  limits.nodes = n;
  limits.movetime = movetime;
  return limits;
}

TEST(SkillLadder, EveryLevelIsKnownByItsSkillAndPlayingBudgetAndNothingElseIs) {
  for (int level = 1; level <= 20; ++level) {
    // Skill and budget come from the settings rather than from numbers written here, so the test
    // fails if the library's levels and the settings' stop agreeing.
    int skill = features::skillLevelForLevel(level);
    EXPECT_EQ(ladderLevel(skill, nodes(features::levelNodesForLevel(level))), level);
    EXPECT_EQ(ladderLevel(skill, nodes(features::levelNodesForLevel(level), 900)), level) << "timed match";
    // From level 7 a hint has a budget of its own and is searched as asked.
    if (level >= 7) {
      EXPECT_EQ(ladderLevel(skill, nodes(features::hintNodesForLevel(level))), std::nullopt) << level;
    }
  }
  // Skill 20 with 100000 nodes is level 20, and each case below breaks that match in one way: an
  // added depth, no limits, a refused number or another skill. The refused go is the subtle one,
  // because its fallback budget is also 100000 nodes and must still not pass for the level.
  GoLimits withDepth = nodes(100000);
  withDepth.depth = 5;
  EXPECT_EQ(ladderLevel(20, withDepth), std::nullopt);
  EXPECT_EQ(ladderLevel(20, GoLimits()), std::nullopt);
  EXPECT_EQ(ladderLevel(20, parseGo("nodes -5")), std::nullopt) << "the library's own budget for a refused go";
  EXPECT_EQ(ladderLevel(19, nodes(100000)), std::nullopt);
  EXPECT_EQ(ladderLevel(0, nodes(13)), std::nullopt);
}

TEST(SkillLadder, CandidateLinesKeepEachMovesLatestFinishedScore) {
  CandidateLines lines;
  lines.take("info depth 1 seldepth 1 multipv 1 score cp 43 nodes 79 pv e4d5");
  lines.take("info depth 1 seldepth 1 multipv 2 score cp -6 nodes 79 pv e4e5");
  // A newer finished line for e4d5 replaces its 43 with 51, while e4e5 keeps its depth 1 score of
  // -6 because no later line mentions it.
  lines.take("info depth 2 seldepth 2 multipv 1 score cp 51 nodes 200 pv e4d5 d8d5");
  lines.take("info depth 3 multipv 1 score cp 90 lowerbound nodes 300 pv b1c3");  // not finished
  lines.take("info depth 2 multipv 3 score mate 2 nodes 200 pv d1h5 g7g6");
  lines.take("info depth 2 multipv 4 score mate -1 nodes 200 pv a2a3");
  // Neither this line, whose multipv is not a number, nor the info string may add a candidate,
  // which leaves the four expected below.
  lines.take("info depth 2 multipv x score cp 1 pv a2a4");
  lines.take("info string NNUE evaluation enabled");
  auto found = lines.candidates();
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].move, "e4d5");
  EXPECT_EQ(found[0].scoreCp, 51);
  EXPECT_EQ(found[1].scoreCp, -6);
  EXPECT_GT(found[2].scoreCp, 3000) << "a mate outweighs any material";
  EXPECT_LT(found[3].scoreCp, -3000);
}

struct Picks {
  std::multiset<std::string> moves;
  size_t count(const std::string& m) const { return moves.count(m); }
};

// Seeds one ladder once and draws from it repeatedly, so the random sequence moves on between
// picks and the counts repeat from run to run. Seeding inside the loop would give the same pick
// every time. The last argument of choose, g1f3, is the move to fall back on.
Picks pickMany(LevelSearch search, const std::vector<Candidate>& candidates, uint64_t seed, int times = 400) {
  SkillLadder ladder;
  ladder.seed(seed);
  Picks picks;
  for (int i = 0; i < times; ++i)
    picks.moves.insert(ladder.choose(search, candidates, Position::startPosition(), "g1f3"));
  return picks;
}

TEST(SkillLadder, ChoiceFollowsSpreadWindowAndRandomShare) {
  std::vector<Candidate> candidates{{"e2e4", 40}, {"d2d4", 35}, {"c2c4", 10}, {"a2a3", -300}, {"e1e2", 5000}};
  // e1e2 is not a legal move here: it is never played, however good its score.
  LevelSearch best;
  // Without spread, window or random share the best legal candidate wins all 400 draws, here e2e4
  // with 40.
  EXPECT_EQ(pickMany(best, candidates, 1).count("e2e4"), 400u);

  LevelSearch opening;
  // The window is measured from the best legal score: 40 - 10 = 30 lets in e2e4 and d2d4 (35) but
  // not c2c4 (10). If the illegal 5000 counted as the best, neither would fit.
  opening.windowCp = 10;
  Picks shared = pickMany(opening, candidates, 2);
  EXPECT_GT(shared.count("e2e4"), 100u);
  EXPECT_GT(shared.count("d2d4"), 100u);
  EXPECT_EQ(shared.count("e2e4") + shared.count("d2d4"), 400u) << "nothing further than the window from the best";

  LevelSearch spread;
  // c2c4 is 30 behind the best and a2a3 is 340 behind, so against a spread of 100 the first is
  // picked often and the second rarely, but not never.
  spread.spreadCp = 100;
  Picks wide = pickMany(spread, candidates, 3);
  EXPECT_GT(wide.count("e2e4"), wide.count("c2c4"));
  EXPECT_GT(wide.count("c2c4"), wide.count("a2a3"));
  EXPECT_GT(wide.count("a2a3"), 0u) << "a big spread sometimes hangs material";
  EXPECT_EQ(wide.count("e1e2"), 0u);

  LevelSearch random;
  // The list has only four legal candidates, so more than 15 different moves shows that a random
  // pick draws from the position's legal moves, of which there are 20.
  random.randomShare = 1;
  Picks anyMove = pickMany(random, candidates, 4);
  EXPECT_GT(std::set<std::string>(anyMove.moves.begin(), anyMove.moves.end()).size(), 15u);

  EXPECT_EQ(pickMany(spread, {{"e1e2", 10}}, 5, 1).count("g1f3"), 1u) << "Stockfish's move when no candidate fits";
}

TEST(SkillLadder, TheSameSeedGivesTheSameChoicesAndAnotherSeedOthers) {
  std::vector<Candidate> candidates{{"e2e4", 40}, {"d2d4", 35}, {"c2c4", 10}, {"g1f3", 30}};
  LevelSearch spread;
  spread.spreadCp = 60;
  auto sequence = [&](uint64_t seed) {
    SkillLadder ladder;
    ladder.seed(seed);
    std::string moves;
    // Forty picks are joined because two seeds would often agree on a single move, but hardly on
    // the whole sequence.
    for (int i = 0; i < 40; ++i) moves += ladder.choose(spread, candidates, Position::startPosition(), "");
    return moves;
  };
  EXPECT_EQ(sequence(7), sequence(7));
  EXPECT_NE(sequence(7), sequence(8));
}

// A stand-in for Stockfish that logs what it is sent and offers the same two candidates to every
// search but "go nodes 777", which it scores -500.
class FakeStockfish : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("skill_ladder_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    log = folder / "sent.txt";
    auto script = folder / "stockfish";
    std::ofstream(script) << "#!/bin/sh\n"
                             "while read line; do\n"
                             "  echo \"$line\" >> '" << log.string() << "'\n"
                             "  case \"$line\" in\n"
                             "    uci) echo uciok;;\n"
                             "    'go nodes 777') echo 'info depth 1 multipv 1 score cp -500 nodes 9 pv e2e4'\n"
                             "         echo 'bestmove e2e4';;\n"
                             "    go*) echo 'info depth 1 multipv 1 score cp 30 nodes 9 pv d2d4 d7d5'\n"
                             "         echo 'info depth 1 multipv 2 score cp 25 nodes 9 pv e2e4'\n"
                             "         echo 'bestmove d2d4 ponder d7d5';;\n"
                             "  esac\n"
                             "done\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("QUORVATH_ENGINE", script.c_str(), 1);
    ASSERT_TRUE(library.loaded()) << library.error;
  }
  void TearDown() override {
    // Ends the script. The library starts a fresh engine at once, so the variable goes first: a
    // fresh script would write into the folder while it is being removed.
    unsetenv("QUORVATH_ENGINE");
    library.uciInit();
    std::filesystem::remove_all(folder);
  }
  std::string command(const std::string& line) {
    char reply[1000] = {};
    library.uciCommand(line.c_str(), reply, 1000);
    return reply;
  }
  void start(int skill, const char* seed = nullptr) {
    library.uciInit();
    command("uci");
    command("setoption name Skill Level value " + std::to_string(skill));
    if (seed) command(std::string("setoption name Seed value ") + seed);
    while (command("isready") != "readyok") std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::string search(const std::string& go) {
    command("position startpos\n");
    library.bestMove(0, nullptr, 0);
    command(go);
    char answer[100] = {};
    for (int i = 0; i < 500 && !library.bestMove(1, answer, 100); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return answer;
  }
  // What the fake was sent, once it has read the last search.
  std::vector<std::string> sent() {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  const engine::EngineLibrary& library = engine::chessEngineLibrary();
  std::filesystem::path folder, log;
};

TEST_F(FakeStockfish, LevelSearchesAreTheLibrarysAndHintsGoAsAskedAtFullSkill) {
  start(18);  // level 10
  command("hint");
  EXPECT_THAT(search("go nodes 4800"), HasSubstr("bestmove d2d4"));
  auto lines = sent();
  EXPECT_EQ(lines.back(), "go nodes 4800");
  EXPECT_EQ(lines.end()[-4], "setoption name Skill Level value 20") << "a hint is never weakened";
  EXPECT_EQ(lines.end()[-3], "setoption name MultiPV value 1");

  // At level 1 a hint's budget is the level's own: only the mark tells them apart, and it holds
  // for the one search after it.
  start(0);
  command("hint");
  search("go nodes 6");
  EXPECT_EQ(sent().back(), "go nodes 6");
  search("go nodes 6");
  EXPECT_EQ(sent().back(), "go depth 1") << "the level plays every legal move's score";
  command("hint");
  search("go nodes 6");
  lines = sent();
  EXPECT_EQ(lines.back(), "go nodes 6");
  EXPECT_EQ(lines.end()[-3], "setoption name MultiPV value 1") << "the level's candidates are one line again";
  EXPECT_EQ(lines.end()[-4], "go depth 1") << "and the skill stayed full";

  start(20);  // level 20, in the opening: a few close candidates share the choice
  std::set<std::string> answers;
  for (int i = 0; i < 30; ++i) answers.insert(search("go nodes 100000 movetime 900"));
  EXPECT_EQ(answers, (std::set<std::string>{"bestmove d2d4 ponder d7d5", "bestmove e2e4"}));
  lines = sent();
  EXPECT_THAT(lines, Contains("setoption name MultiPV value 3"));
  ASSERT_THAT(lines.back(), HasSubstr("go nodes "));
  int64_t sentNodes = std::stoll(lines.back().substr(9));
  EXPECT_LE(sentNodes, 100000) << "never more than the level's budget";
  EXPECT_GE(sentNodes, 80000);
  EXPECT_THAT(lines.back(), HasSubstr("movetime 900"));
}

// The score the game judges a draw offer by: the best candidate of the last search for the
// computer's move, whatever hints came after it.
TEST_F(FakeStockfish, LastScoreIsOfTheLastSearchThatWasNotAHint) {
  start(20);
  EXPECT_EQ(command("lastscore"), "");
  command("hint");
  search("go nodes 777");
  EXPECT_EQ(command("lastscore"), "") << "a hint scores nothing for the computer";
  search("go nodes 777");
  EXPECT_EQ(command("lastscore"), "cp -500");
  search("go nodes 100000");  // level 20: three candidates in the opening
  EXPECT_EQ(command("lastscore"), "cp 30");
  command("hint");
  search("go nodes 777");
  EXPECT_EQ(command("lastscore"), "cp 30");
  start(20);
  EXPECT_EQ(command("lastscore"), "") << "a fresh start knows no score";
}

TEST_F(FakeStockfish, SeededLevelsRepeatTheirChoices) {
  auto choices = [&](const char* seed) {
    start(0, seed);  // level 1: every move scored, chosen with a wide spread
    std::string all;
    for (int i = 0; i < 30; ++i) all += search("go nodes 6") + ";";
    return all;
  };
  std::string first = choices("12345");
  // The budget of 6 nodes marks the search as level 1 but is not what Stockfish gets.
  EXPECT_EQ(sent().back(), "go depth 1");
  // choices() restarts the engine and sets the seed again, so the sequence begins anew. The fake
  // offers two moves only, so it takes the whole run of 30 to tell one seed from another.
  EXPECT_EQ(choices("12345"), first);
  EXPECT_NE(choices("54321"), first);
}

}  // namespace
}  // namespace chess
