// Reviewing a match: the scale moves are judged on, real Stockfish reviews at fixed nodes
// (a known blunder, Chess960 and edited starts, repeatability, cancelling) and the stored file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/game_review.h"
#include "core/review_file.h"
#include "core/review_runner.h"
#include "core/review_scores.h"
#include "engine/library/stockfish_process.h"
#include "platform/log.h"
#include "support/child_processes.h"

namespace core {
namespace {

using namespace std::chrono_literals;
using testing_support::stockfishChildren;

// Evaluations are from white's point of view, and winningChances maps them to the range -1 to 1:
// level is 0, a white pawn up is about 0.18, a mate for white is 1. The mover's losses, the
// accuracies and the graph heights checked further down start from such values.
TEST(ReviewScale, WinningChancesClassesAndAccuracy) {
  EXPECT_DOUBLE_EQ(winningChances(Evaluation::pawns(0)), 0);
  EXPECT_NEAR(winningChances(Evaluation::pawns(100)), 0.18, 0.01);
  EXPECT_NEAR(winningChances(Evaluation::pawns(-300)), -0.50, 0.01);
  // The value is capped: 50 pawns up counts the same as kWinningCentipawns, so swings far inside a
  // won position don't register as losses.
  EXPECT_DOUBLE_EQ(winningChances(Evaluation::pawns(5000)), winningChances(Evaluation::pawns(kWinningCentipawns)));
  EXPECT_DOUBLE_EQ(winningChances(Evaluation::mate(3, true)), 1);
  // A mate in 0 is already on the board. The count has no sign of its own, so the flag has to say
  // who won; false puts it at white's worst, -1.
  EXPECT_DOUBLE_EQ(winningChances(Evaluation::mate(0, false)), -1);

  // Both evaluations stay in white's view, and whiteMoved decides whose loss is measured. From 0
  // to 200 is a gain if white moved but a blunder if black did.
  struct Row {
    Evaluation before, after;
    bool whiteMoved;
    MoveClass expected;
  } rows[] = {
      {Evaluation::pawns(20), Evaluation::pawns(0), true, MoveClass::good},
      {Evaluation::pawns(0), Evaluation::pawns(-60), true, MoveClass::inaccuracy},
      {Evaluation::pawns(0), Evaluation::pawns(-120), true, MoveClass::mistake},
      {Evaluation::pawns(0), Evaluation::pawns(-200), true, MoveClass::blunder},
      // The same two pawns in a won position cost little.
      {Evaluation::pawns(900), Evaluation::pawns(700), true, MoveClass::good},
      // Black's side: white's value going up is black's loss.
      {Evaluation::pawns(0), Evaluation::pawns(200), false, MoveClass::blunder},
      {Evaluation::pawns(0), Evaluation::pawns(-200), false, MoveClass::good},
      // Mates: walking into one, letting one go for a won ending, throwing a won one away.
      {Evaluation::pawns(0), Evaluation::mate(2, false), true, MoveClass::blunder},
      {Evaluation::mate(3, true), Evaluation::pawns(900), true, MoveClass::good},
      {Evaluation::mate(3, true), Evaluation::pawns(0), true, MoveClass::blunder},
      {Evaluation::mate(4, false), Evaluation::mate(2, false), true, MoveClass::good},
  };
  for (const Row& r : rows) {
    const double loss = chancesLost(r.before, r.after, r.whiteMoved);
    EXPECT_EQ(classOfLoss(loss), r.expected) << evaluationText(r.before) << " -> " << evaluationText(r.after);
    // A move that improves the mover's position must give 0 rather than a negative loss, as in the
    // row where black moves and the value goes from 0 to -200. Mate in 4 turning into mate in 2
    // against white is -1 on both sides, so nothing is lost there either.
    EXPECT_GE(loss, 0);
  }
  // The class limits are inclusive from below: a loss just under kInaccuracyLoss is still good,
  // while a loss of exactly kBlunderLoss is already a blunder.
  EXPECT_EQ(classOfLoss(kInaccuracyLoss - 1e-9), MoveClass::good);
  EXPECT_EQ(classOfLoss(kBlunderLoss), MoveClass::blunder);
  EXPECT_NEAR(moveAccuracy(Evaluation::pawns(50), Evaluation::pawns(50), true), 100, 1e-3);
  // Going from 50 to 80 is a gain for white, and accuracy stays at 100 instead of rising above it.
  EXPECT_NEAR(moveAccuracy(Evaluation::pawns(50), Evaluation::pawns(80), true), 100, 1e-3);
  EXPECT_LT(moveAccuracy(Evaluation::pawns(0), Evaluation::mate(1, false), true), 15);
  EXPECT_EQ(markOf(MoveClass::blunder), "??");
  EXPECT_EQ(markOf(MoveClass::best), "");
  // The graph works in pawns and clips at both ends: -1234 centipawns would be -12.34 but is drawn
  // at -kGraphPawns, a mate sits at the edge, and 150 becomes 1.5.
  EXPECT_DOUBLE_EQ(graphPawns(Evaluation::pawns(-1234)), -kGraphPawns);
  EXPECT_DOUBLE_EQ(graphPawns(Evaluation::mate(5, true)), kGraphPawns);
  EXPECT_DOUBLE_EQ(graphPawns(Evaluation::pawns(150)), 1.5);
}

// UCI scores are given for the side to move, so they are turned round when black is to move: cp 35
// becomes -35. With mates the winner flips too: mate -2 with black to move means black gets mated,
// hence mate(2, true).
TEST(ReviewScale, StockfishScoresAndTheirText) {
  struct Row {
    const char* line;
    bool whiteToMove;
    std::optional<Evaluation> expected;
  } rows[] = {
      {"info depth 12 seldepth 15 multipv 1 score cp 35 nodes 1000 pv e2e4", true, Evaluation::pawns(35)},
      {"info depth 12 seldepth 15 multipv 1 score cp 35 nodes 1000 pv e7e5", false, Evaluation::pawns(-35)},
      {"info depth 9 multipv 1 score mate 3 nodes 10 pv a1a8", false, Evaluation::mate(3, false)},
      {"info depth 9 multipv 1 score mate -2 nodes 10 pv a1a8", false, Evaluation::mate(2, true)},
      {"info depth 9 multipv 1 score mate -2 nodes 10 pv a1a8", true, Evaluation::mate(2, false)},
      {"info depth 1 multipv 1 score cp x nodes 10", true, std::nullopt},
      {"info string hello", true, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(scoreOfInfoLine(r.line, r.whiteToMove), r.expected) << r.line;
  // While a search is still widening its window, Stockfish may send a score that is just a lower
  // or upper bound. The two lines differ in the word lowerbound alone, so that word must decide
  // the answer.
  EXPECT_TRUE(isBoundScore("info depth 18 multipv 1 score cp 51 lowerbound nodes 300027"));
  EXPECT_FALSE(isBoundScore("info depth 18 multipv 1 score cp 51 nodes 300027"));
  // Writing and parsing must be exact inverses, because stored reviews depend on it. The list
  // includes the default evaluation and mate(0, false), where the losing side has to survive
  // although the count is zero.
  for (auto e : {Evaluation{}, Evaluation::pawns(-12), Evaluation::mate(0, false), Evaluation::mate(7, true)})
    EXPECT_EQ(parseEvaluation(evaluationText(e)), e) << evaluationText(e);
  // A mate needs exactly one explicit sign, so "mate 3" and "mate +-3" are both refused. Trailing
  // characters after a number, as in "1x", make the whole text invalid instead of being cut off.
  for (const char* bad : {"cp", "cp 1x", "mate 3", "mate +-3", "mate --1", "pawns 3", ""})
    EXPECT_FALSE(parseEvaluation(bad)) << bad;
}

const char* kStandardStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

bool haveStockfish() { return !chess::findStockfish().empty(); }

// Runs reviews with the posted calls kept in a queue the test runs itself, as the main thread would.
class Reviews : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    // Skipping in SetUp also keeps the test body from running, so a computer without Stockfish
    // reports these tests as skipped, not failed.
    if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this computer";
  }

  ReviewSetup setup(int workers, int64_t nodes) {
    ReviewSetup s;
    s.workers = workers;
    s.nodes = nodes;
    // The reviewer's worker threads may call this at any moment, so it just queues the call under
    // the lock. It captures the fixture, which therefore has to outlive the reviewer; the tests
    // keep their reviewers as locals for that reason.
    s.toMainThread = [this](std::function<void()> call) {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(call));
    };
    return s;
  }

  // Runs what was posted so far; true once the review has finished or failed.
  bool runPosted() {
    std::vector<std::function<void()>> calls;
    {
      std::lock_guard lock(mutex_);
      // The queue is swapped out under the lock and run after it is released. A callback that
      // posts another call would otherwise lock the same non-recursive mutex again, and workers
      // would wait while callbacks run.
      calls.swap(posted_);
    }
    for (auto& c : calls) c();
    return result.has_value() || !failure.empty();
  }

  // These callbacks write plain members without taking the mutex, so they rely on being run by the
  // test's own thread through runPosted.
  ReviewListener listener() {
    return {[this](int done, int total) { progress.emplace_back(done, total); },
            [this](const GameReview& r) { result = r; }, [this](const std::string& why) { failure = why; }};
  }

  // Reviews `game` to its end (at most a minute).
  GameReview review(const ReviewedGame& game, int workers = 1, int64_t nodes = kReviewNodes) {
    // A test may review several games with one fixture; a result left from the previous game would
    // end the wait below at once.
    result.reset();
    failure.clear();
    progress.clear();
    // Constructing the reviewer starts the work; from here on the loop has to keep draining the
    // queue, or the result would never reach the listener.
    GameReviewer reviewer(game, listener(), setup(workers, nodes));
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!runPosted() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(failure.empty()) << failure;
    EXPECT_TRUE(result) << "the review did not finish in a minute";
    EXPECT_TRUE(reviewer.waitForWorkers(5));
    // The checks above record a failure but don't stop the function, so an empty review is
    // returned when there is no result, rather than reading an empty optional.
    return result.value_or(GameReview{});
  }

  // Guards posted_, the one member here that other threads write to.
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::optional<GameReview> result;
  std::string failure;
  std::vector<std::pair<int, int>> progress;
};

TEST_F(Reviews, KnownBlundersAreClassedSoAndTheMateIsTheEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> moves;
    // Counted from 0 in half-moves, so even indexes are white's and odd ones black's: 5 is black's
    // third move. It is never the last move, since the reply after it is checked as well.
    size_t blunder;  // the index of the move that throws the game away
  } cases[] = {
      // 3... Nf6?? lets 4. Qxf7# through.
      {"scholar", {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"}, 5},
      // 2... Qg5?? gives the queen to the knight.
      {"queen", {"e2e4", "e7e5", "g1f3", "d8g5", "f3g5"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameReview r = review({kStandardStart, false, c.moves});
    ASSERT_TRUE(r.complete());
    ASSERT_EQ(r.judged.size(), c.moves.size());
    EXPECT_EQ(r.judged[c.blunder].judgement, MoveClass::blunder) << r.judged[c.blunder].loss;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      EXPECT_NE(r.judged[i].judgement, MoveClass::unjudged) << i;
      if (i != c.blunder) {
        // The comparison relies on the enumerators being ordered by severity, with the lesser
        // classes below mistake.
        EXPECT_LT(r.judged[i].judgement, MoveClass::mistake) << i << " " << c.moves[i];
      }
    }
    // The punishing move is the engine's own, and every searched position has a best move.
    EXPECT_EQ(r.judged[c.blunder + 1].judgement, MoveClass::best);
    // There is one more position than moves, and position i is the one before move i. The last is
    // left out because in the scholar case it is checkmate, where no move exists.
    for (size_t i = 0; i + 1 < r.positions.size(); ++i) EXPECT_FALSE(r.positions[i].bestMove.empty()) << i;
    const bool blackBlundered = c.blunder % 2 == 1;
    EXPECT_EQ((blackBlundered ? r.black : r.white).blunders, 1);
    EXPECT_EQ((blackBlundered ? r.white : r.black).blunders, 0);
    EXPECT_LT((blackBlundered ? r.black : r.white).accuracy, (blackBlundered ? r.white : r.black).accuracy);
    // Progress counts positions, not moves, including the final one: seven moves give eight
    // reports, ending in (8, 8).
    EXPECT_EQ(progress.size(), c.moves.size() + 1);
    EXPECT_EQ(progress.back(), std::make_pair(int(c.moves.size() + 1), int(c.moves.size() + 1)));
    if (c.blunder == 5) {
      // The mate on the board is the end of the scale, with no move to show.
      EXPECT_EQ(r.positions.back().eval, Evaluation::mate(0, true));
      EXPECT_TRUE(r.positions.back().bestMove.empty());
    }
  }
}

TEST_F(Reviews, ResultsRepeatWhicheverWorkerTakesAPosition) {
  const ReviewedGame game{kStandardStart, false, {"d2d4", "g8f6", "c2c4", "e7e6", "g1f3", "b7b6", "g2g3", "c8a6"}};
  GameReview one = review(game, 1, 60000);
  GameReview three = review(game, 3, 60000);
  // With three workers, each process gets a different mix of positions than with one. Equal values
  // and best moves therefore require that a search is not influenced by what the same process
  // searched before.
  EXPECT_EQ(one.positions, three.positions);
}

TEST_F(Reviews, Chess960AndEditedStartsReview) {
  // In the Chess960 game the queen leaves g1 for g2 first, which frees the king's target square;
  // e1f1 then names the rook's square, not where the king lands. Neither game ends in mate, so
  // here the last position must have a best move too.
  struct Case {
    const char* name;
    ReviewedGame game;
  } cases[] = {
      // The king castles onto its own rook (e1f1: king to g1, rook stays on f1).
      {"chess960", {"bnrbkrqn/pppppppp/8/8/8/8/PPPPPPPP/BNRBKRQN w FCfc - 0 1", true,
                    {"g2g3", "g7g6", "g1g2", "g8g7", "e1f1", "e8f8", "b1c3"}}},
      // A queen and king against a king: white mates.
      {"edited", {"8/8/8/4k3/8/8/8/4K2Q w - - 0 1", false, {"h1h5", "e5e4", "e1d2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameReview r = review(c.game);
    ASSERT_TRUE(r.complete());
    for (size_t i = 0; i < r.positions.size(); ++i) {
      EXPECT_TRUE(r.positions[i].eval.known()) << i;
      EXPECT_FALSE(r.positions[i].bestMove.empty()) << i;
    }
    for (auto& j : r.judged) EXPECT_NE(j.judgement, MoveClass::unjudged);
  }
  GameReview edited = review(cases[1].game);
  EXPECT_GT(winningChances(edited.positions[0].eval), 0.8) << "a queen up is won";
}

TEST_F(Reviews, APositionStockfishCannotTakeIsLeftUnjudged) {
  // Nine white pawns: not a game position; Stockfish never sees it.
  GameReview r = review({"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", false, {"a3a4", "e8d7"}});
  ASSERT_TRUE(r.complete());
  for (auto& p : r.positions) EXPECT_FALSE(p.eval.known());
  for (auto& j : r.judged) EXPECT_EQ(j.judgement, MoveClass::unjudged);
  EXPECT_EQ(r.white.moves, 0);
}

TEST_F(Reviews, CancellingStopsEverySearchAndNothingMoreIsHeard) {
  const ReviewedGame game{kStandardStart, false, {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6"}};
  // Processes are counted relative to this number, so children that already exist don't disturb
  // the checks.
  const auto before = stockfishChildren().size();
  // A budget no test waits for: every worker is searching when the review is cancelled.
  GameReviewer reviewer(game, listener(), setup(3, 50'000'000));
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (stockfishChildren().size() < before + 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(stockfishChildren().size(), before + 3);
  // A process that exists may still be starting up; the pause gives the engines time to get into
  // their searches before the cancel.
  std::this_thread::sleep_for(300ms);
  const auto cancelStart = std::chrono::steady_clock::now();
  reviewer.cancel();
  EXPECT_LT(std::chrono::steady_clock::now() - cancelStart, 5ms) << "cancel waits for nothing";
  // The processes are counted after the workers have ended, since cancel itself returns without
  // waiting for them.
  ASSERT_TRUE(reviewer.waitForWorkers(3)) << "the workers end within a stop's answer";
  EXPECT_EQ(stockfishChildren().size(), before) << "no Stockfish is left running";
  EXPECT_EQ(reviewer.done(), 0);
  // Drains whatever was queued around the cancel. Running it is what shows that no progress,
  // result or failure gets through to the listener afterwards.
  runPosted();
  EXPECT_FALSE(result);
  EXPECT_TRUE(failure.empty());
  EXPECT_TRUE(progress.empty());
}

TEST_F(Reviews, NoStockfishFailsTheReviewWithAReason) {
  ReviewSetup s = setup(2, 1000);
  s.engine = "/nonexistent/stockfish";
  GameReviewer reviewer({kStandardStart, false, {"e2e4"}}, listener(), s);
  // Waiting first means that the workers' failure has been posted by the time the queue is run.
  ASSERT_TRUE(reviewer.waitForWorkers(5));
  runPosted();
  EXPECT_FALSE(result);
  EXPECT_NE(failure.find("/nonexistent/stockfish"), std::string::npos) << failure;
  // Moves that do not replay fail too, before any worker starts.
  failure.clear();
  // e2e5 is not a legal pawn move. The earlier reason was cleared just before, so the last check
  // can't pass on the old text.
  GameReviewer bad({kStandardStart, false, {"e2e5"}}, listener(), setup(2, 1000));
  EXPECT_EQ(bad.liveWorkers(), 0);
  runPosted();
  EXPECT_FALSE(failure.empty());
}

// Builds a finished review by hand, without an engine, so that storing and parsing can be checked
// against known values. Each test gets its own data directory.
class StoredReviews : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    // The process id and the test name keep test runs going on at the same time out of each
    // other's directories.
    data = std::filesystem::temp_directory_path() /
           ("quorvath_review_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    review.game = {kStandardStart, false, {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"}};
    const char* best[] = {"e2e4", "e7e5", "g1f3", "g7g6", "g1f3", "d8e7"};
    const int cp[] = {30, 30, 0, 20, -10, 40};
    // Seven moves need eight positions: six here, then the mate in 1 and the mate itself. Black's
    // g8f6 (index 5) turns 40 into a mate for white and becomes the blunder; h5f7 equals the
    // stored best move and is judged best.
    for (int i = 0; i < 6; ++i) review.positions.push_back({Evaluation::pawns(cp[i]), best[i]});
    review.positions.push_back({Evaluation::mate(1, true), "h5f7"});
    review.positions.push_back({Evaluation::mate(0, true), ""});
    // Works out the judgements from the moves and positions, so both have to be filled in before
    // it is called.
    review.judge();
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  std::filesystem::path data;
  GameReview review;
};

TEST_F(StoredReviews, AStoredReviewReloadsWithItsJudgements) {
  ASSERT_TRUE(storeReview(data, review));
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "games" / reviewFileName(review.game)));
  auto loaded = loadStoredReview(data, review.game);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->positions, review.positions);
  // Stops the test here if the size is wrong, because the next lines index into the list.
  ASSERT_EQ(loaded->judged.size(), 7u);
  EXPECT_EQ(loaded->judged[5].judgement, MoveClass::blunder);
  EXPECT_EQ(loaded->judged[6].judgement, MoveClass::best);
  EXPECT_EQ(loaded->black.blunders, 1);
  EXPECT_DOUBLE_EQ(loaded->white.accuracy, review.white.accuracy);
  // Another match, or another budget, is not this review.
  ReviewedGame other = review.game;
  other.moves.pop_back();
  EXPECT_FALSE(loadStoredReview(data, other));
  EXPECT_FALSE(loadStoredReview(data, review.game, kReviewNodes + 1));
  EXPECT_NE(reviewFileName(other), reviewFileName(review.game));
  ReviewedGame as960 = review.game;
  // Start position and moves are unchanged; the variant flag alone must lead to a different file
  // name.
  as960.chess960 = true;
  EXPECT_NE(reviewFileName(as960), reviewFileName(review.game));
}

TEST_F(StoredReviews, AFileThatIsNotWholeOrNotOursIsNotRead) {
  const std::string good = reviewText(review);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    // Changes the first occurrence. If the text isn't found, replace throws std::out_of_range, so
    // a change to the file format shows up here instead of leaving a row that tests nothing.
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Each row damages the good text in one way. The review has positions 0 to 7, so a line "at 8"
  // is one too many, and g7g4 would move a pawn three squares.
  struct Row {
    const char* name;
    std::string text;
  } rows[] = {
      {"cut short", good.substr(0, good.size() - 20)},
      {"a line too many", good + "at 8 cp 0 best -\n"},
      {"an illegal best move", replaced("best g7g6", "best g7g4")},
      {"a move that does not replay", replaced("moves e2e4", "moves e2e5")},
      {"plies out of order", replaced("at 3 ", "at 4 ")},
      {"a bad value", replaced("cp 40", "cp forty")},
      {"another format", replaced("quorvath review 1", "quorvath review 2")},
      {"no budget", replaced("nodes 250000", "nodes 0")},
  };
  // The control case: the untouched text parses, so each refusal below comes from that row's
  // change.
  ASSERT_TRUE(parseReviewText(good));
  for (const Row& r : rows) EXPECT_FALSE(parseReviewText(r.text)) << r.name;

  // A link where the file belongs is never followed.
  std::filesystem::create_directories(data / "games");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // link is used. The target is a valid review, which leaves the link itself as the reason for the
  // refusal.
  std::ofstream(data / "elsewhere.review") << good;
  std::filesystem::create_symlink(data / "elsewhere.review", data / "games" / reviewFileName(review.game));
  EXPECT_FALSE(loadStoredReview(data, review.game));
  EXPECT_FALSE(storeReview(data, review));
  // Storing must not replace the link with a regular file either.
  EXPECT_TRUE(std::filesystem::is_symlink(data / "games" / reviewFileName(review.game)));
}

}  // namespace
}  // namespace core
