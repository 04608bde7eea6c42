// The bridge against the scripted fake library: command texts, waits, polls and answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <thread>

#include "engine/engine_seed.h"
#include "engine/fake_engine_library.h"
#include "engine/uci.h"
#include "platform/log.h"
#include "platform/message_bus.h"
#include "platform/random.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Each;
using namespace engine::fakes;

class UciTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    fakeEngine().reset();
  }
  void TearDown() override {
    if (uci) {
      EXPECT_TRUE(eventually([&] { return uci->runningWorkers() == 0; }));
    }
  }
  std::shared_ptr<Uci> makeUci() { return uci = Uci::create(fakeLibrary(), time.timing()); }

  // Declared before uci and so destroyed after it: the bridge was created with timing taken from
  // this object.
  FakeTime time;
  std::shared_ptr<Uci> uci;
};

// Only the exact text "readyok" ends a wait. The first wait asks three times (empty, "readyok\n",
// "readyok") and sleeps between the asks, which makes two sleeps of 10 ms. The second, after
// ucinewgame, is answered at once and sleeps not at all.
TEST_F(UciTest, StartSequenceOfLevelOneWaitsForReadyokTwice) {
  int isready = 0;
  // Not ready twice at first; "readyok" with a line feed does not count either.
  fakeEngine().reply = [&](const std::string& c) -> std::string {
    if (c != "isready") return "";
    ++isready;
    return isready == 1 ? "" : isready == 2 ? "readyok\n" : "readyok";
  };
  makeUci()->init(false);
  ASSERT_TRUE(eventually([&] { return uci->uciReady.load(std::memory_order_acquire); }));
  EXPECT_THAT(fakeEngine().commandsCopy(),
              ElementsAre("uci", "setoption name UCI_Chess960 value false", "setoption name Ponder value false",
                          "setoption name Threads value 1", "setoption name Skill Level value 0", "isready",
                          "isready", "isready", "ucinewgame", "isready"));
  EXPECT_EQ(fakeEngine().callsCopy().front(), "init");
  EXPECT_THAT(time.sleepsCopy(), ElementsAre(10ms, 10ms));
}

TEST_F(UciTest, EveryInitStartsTheLibraryAgainWithItsOptions) {
  for (int screen = 0; screen < 2; ++screen) {
    auto bridge = Uci::create(fakeLibrary(), time.timing());
    bridge->init(false, {.chess960 = true, .skillLevel = 20});
    ASSERT_TRUE(eventually([&] { return bridge->uciReady.load(); }));
  }
  auto calls = fakeEngine().callsCopy();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "init"), 2);
  auto commands = fakeEngine().commandsCopy();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "setoption name UCI_Chess960 value true"), 2);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "setoption name Skill Level value 20"), 2);
}

TEST_F(UciTest, AGivenSeedFollowsTheSkillOption) {
  setEngineSeed(42);
  makeUci()->init(false, {.skillLevel = 18});
  ASSERT_TRUE(eventually([&] { return uci->uciReady.load(std::memory_order_acquire); }));
  setEngineSeed(std::nullopt);
  auto commands = fakeEngine().commandsCopy();
  auto skill = std::find(commands.begin(), commands.end(), "setoption name Skill Level value 18");
  ASSERT_NE(skill, commands.end());
  EXPECT_EQ(*std::next(skill), "setoption name Seed value 42");
}

// A position command ends with a line feed, a go command does not. The word "fen" precedes a
// position text but not "startpos", and "moves" is left out when the list is empty.
TEST(UciCommands, PositionCommandText) {
  const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  EXPECT_EQ(positionCommand(fen, {}), "position fen " + fen + "\n");
  EXPECT_EQ(positionCommand(fen, {"e2e4"}), "position fen " + fen + " moves e2e4\n");
  EXPECT_EQ(positionCommand("startpos", {"e2e4", "e7e5"}), "position startpos moves e2e4 e7e5\n");
  EXPECT_EQ(positionCommand("startpos", {}), "position startpos\n");
}

// A limit of zero or less is left out instead of being sent, so (-3, -1) gives the bare "go".
TEST(UciCommands, GoCommandText) {
  EXPECT_EQ(goCommandText(6, 0), "go nodes 6");
  EXPECT_EQ(goCommandText(680, 900), "go nodes 680 movetime 900");
  EXPECT_EQ(goCommandText(0, 0), "go");
  EXPECT_EQ(goCommandText(0, 5000), "go movetime 5000");
  EXPECT_EQ(goCommandText(-3, -1), "go");
}

// The move is the four characters after "bestmove ", plus a fifth when that is a small promotion
// letter: q and n are kept, while Q, a space or the end of the message leaves it at four.
TEST(UciCommands, MoveOfBestMoveMessage) {
  struct Row {
    const char* message;
    const char* move;
  } rows[] = {{"bestmove e7e8q ponder d8e8", "e7e8q"}, {"bestmove g1f3", "g1f3"},
              {"bestmove e7e8Q", "e7e8"},               {"bestmove e7e8n", "e7e8n"},
              {"bestmove e2e4 ponder e7e5", "e2e4"},    {"bestmove e1h1", "e1h1"}};
  for (const Row& row : rows) EXPECT_EQ(moveOfBestMoveMessage(row.message), row.move) << row.message;
}

// A piece counts only when a space ends it: "e2e4 d2d4" gives e2e4 alone, since a last piece
// without its space may have been cut.
TEST_F(UciTest, LegalMovesAreTheSpaceEndedPiecesOfTheReply) {
  struct Row {
    std::string reply;
    std::vector<std::string> moves;
  } rows[] = {{"e2e4 d2d4 ", {"e2e4", "d2d4"}}, {"", {}}, {"e2e4 d2d4", {"e2e4"}}, {"e7e8q ", {"e7e8q"}}};
  makeUci();
  for (const Row& row : rows) {
    fakeEngine().reply = [&](const std::string& c) { return c == "legalmove" ? row.reply : std::string(); };
    EXPECT_EQ(uci->legalMoves("startpos", {"e2e4"}), row.moves) << row.reply;
  }
  EXPECT_THAT(fakeEngine().commandsCopy(), Each(::testing::AnyOf("position startpos moves e2e4\n", "legalmove")));
}

// A list that fits is asked for once with the 1000 characters; one that may have been cut (the
// fake cuts anywhere, even inside a move) is asked for again with room for all of it.
TEST_F(UciTest, LongLegalMoveListsArriveWhole) {
  // Each move takes 5 characters. 198 moves make 990 and count as whole; 199 make 995, near enough
  // to 1000 to count as possibly cut, so 8000 follows. 1700 moves make 8500, which is over 8000
  // too, and need the third call.
  struct Row {
    int moves;
    std::vector<int> lengths;  // of the "legalmove" calls
  } rows[] = {{150, {1000}}, {198, {1000}}, {199, {1000, 8000}}, {218, {1000, 8000}}, {1700, {1000, 8000, 64000}}};
  makeUci();
  for (const Row& row : rows) {
    fakeEngine().reset();
    std::string list;
    for (int i = 0; i < row.moves; ++i) list += "a2a3 ";
    fakeEngine().reply = [&](const std::string& c) { return c == "legalmove" ? list : std::string(); };
    EXPECT_EQ(uci->legalMoves("startpos", {}).size(), size_t(row.moves)) << row.moves;
    auto lengths = fakeEngine().replyLengthsCopy();
    // The first entry belongs to the position command sent before the list is asked for, so it is
    // skipped.
    EXPECT_EQ(std::vector<int>(lengths.begin() + 1, lengths.end()), row.lengths) << row.moves;
  }
}

// minTime and maxTime come from the preferences: a delay that is not a number of milliseconds
// from 0 to a minute is never waited for.
TEST_F(UciTest, ReplyDelayIsAlwaysAFiniteBoundedWait) {
  fakeEngine().answer = [] { return std::string("bestmove g1f3"); };
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    float minTime, maxTime;
    size_t polls;
  } rows[] = {{0.1f, inf, 0}, {-inf, 0.1f, 0}, {NAN, NAN, 0}, {-5, -5, 0}, {1000, 1000, 1500}, {0.5f, 0.5f, 13}};
  for (const Row& row : rows) {
    platform::random::setSource([] { return 0.5; });
    FakeTime clock;
    auto bridge = Uci::create(fakeLibrary(), clock.timing());
    bridge->search("startpos", {}, 6, 0, {row.minTime, row.maxTime});
    ASSERT_TRUE(eventually([&] { return bridge->runningWorkers() == 0; })) << row.minTime << " " << row.maxTime;
    EXPECT_TRUE(bridge->bestMoveFound.load());
    EXPECT_EQ(clock.sleepsCopy().size(), row.polls) << row.minTime << " " << row.maxTime;
  }
  platform::random::setSource({});
}

TEST_F(UciTest, SearchSendsPositionThenGoAndPollsEvery40ms) {
  fakeEngine().answer = [] { return std::string("bestmove e7e8q ponder d8e8"); };
  makeUci()->search("startpos", {"e2e4"}, 6, 0, {0.5f, 0.5f});  // waitTime 500 ms
  EXPECT_TRUE(uci->searchStarted.load());
  ASSERT_TRUE(eventually([&] { return uci->bestMoveFound.load(std::memory_order_acquire); }));
  EXPECT_EQ(uci->bestMoveStr(), "e7e8q");
  EXPECT_THAT(fakeEngine().commandsCopy(), ElementsAre("position startpos moves e2e4\n", "go nodes 6"));
  auto calls = fakeEngine().callsCopy();
  auto go = std::find(calls.begin(), calls.end(), "command go nodes 6");
  ASSERT_NE(go, calls.begin());
  EXPECT_EQ(*(go - 1), "bestMove 0");
  // The answer is there at once but held back: 12 polls of 40 ms make 480 ms, 13 make 520.
  EXPECT_THAT(time.sleepsCopy(), Each(40ms));
  EXPECT_EQ(time.sleepsCopy().size(), 13u);
}

// A hint tells the library so by its own word right before the "go"; a move search does not.
TEST_F(UciTest, HintIsAnnouncedRightBeforeItsGo) {
  fakeEngine().answer = [] { return std::string("bestmove g1f3"); };
  makeUci()->search("startpos", {}, 6, 0, {}, SearchKind::hint);
  ASSERT_TRUE(eventually([&] { return uci->bestMoveFound.load(std::memory_order_acquire); }));
  uci->bestMoveFound.store(false);
  uci->search("startpos", {}, 6, 0);
  ASSERT_TRUE(eventually([&] { return uci->bestMoveFound.load(std::memory_order_acquire); }));
  EXPECT_THAT(fakeEngine().commandsCopy(),
              ElementsAre("position startpos\n", "hint", "go nodes 6", "position startpos\n", "go nodes 6"));
}

// A main loop resting between frames is woken when the engine is ready and when its answer is
// published, each time after the flag is set, so the frame it wakes for sees it.
TEST_F(UciTest, ReadinessAndEachAnswerWakeARestingLoop) {
  std::atomic<int> wakes{0};
  std::atomic<bool> sawReady{false}, sawAnswer{false};
  platform::messages::setWaker([&] {
    ++wakes;
    if (uci && uci->uciReady.load(std::memory_order_acquire)) sawReady = true;
    if (uci && uci->bestMoveFound.load(std::memory_order_acquire)) sawAnswer = true;
  });
  fakeEngine().reply = [](const std::string& c) { return c == "isready" ? std::string("readyok") : std::string(); };
  fakeEngine().answer = [] { return std::string("bestmove e7e5"); };
  makeUci()->init(false);
  ASSERT_TRUE(eventually([&] { return wakes.load() == 1; }));
  EXPECT_TRUE(sawReady.load());
  uci->search("startpos", {"e2e4"}, 6, 0);
  ASSERT_TRUE(eventually([&] { return wakes.load() == 2; }));
  EXPECT_TRUE(sawAnswer.load());
  EXPECT_TRUE(eventually([&] { return uci->runningWorkers() == 0; }));
  platform::messages::setWaker({});
}

// waitTime = (minTime + r (maxTime - minTime)) in single precision, times 1000: 1.6f is a hair
// above 1.6, so r = 1 needs a 41st poll.
TEST_F(UciTest, MinimumDelayFollowsTheRandomDraw) {
  fakeEngine().answer = [] { return std::string("bestmove g1f3"); };
  struct Row {
    double r;
    size_t polls;
  } rows[] = {{0.0, 28}, {0.5, 34}, {1.0, 41}};
  for (const Row& row : rows) {
    platform::random::setSource([&] { return row.r; });
    FakeTime clock;
    auto bridge = Uci::create(fakeLibrary(), clock.timing());
    bridge->search("startpos", {}, 6, 0, {1.1f, 1.6f});
    ASSERT_TRUE(eventually([&] { return bridge->runningWorkers() == 0; }));
    EXPECT_TRUE(bridge->bestMoveFound.load());
    EXPECT_EQ(clock.sleepsCopy().size(), row.polls) << row.r;
  }
  platform::random::setSource({});
}

TEST_F(UciTest, InstantAnswerIsHeldBackForTheWaitTime) {
  fakeEngine().answer = [] { return std::string("bestmove g1f3"); };
  uci = Uci::create(fakeLibrary());  // real clock
  auto start = std::chrono::steady_clock::now();
  uci->search("startpos", {}, 6, 0, {0.3f, 0.3f});
  ASSERT_TRUE(eventually([&] { return uci->bestMoveFound.load(std::memory_order_acquire); }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(uci->bestMoveStr(), "g1f3");
}

TEST_F(UciTest, AnswerWithoutBestmoveEndsTheWorkerWithTheErrorText) {
  fakeEngine().answer = [] { return std::string("info depth 1 score cp 20"); };
  makeUci()->search("startpos", {}, 6, 0);
  // Waits for the worker's end and not for bestMoveFound, which stays false when the answer holds
  // no move.
  ASSERT_TRUE(eventually([&] { return uci->runningWorkers() == 0; }));
  EXPECT_TRUE(platform::log::contains("info depth 1 score cp 20"));
  EXPECT_TRUE(platform::log::contains("La risposta al commando 'go' non contiene la stringa 'bestmove'"));
  EXPECT_FALSE(uci->bestMoveFound.load());
  EXPECT_TRUE(uci->searchStarted.load());
}

// Keeps one position, as the library does: "legalmove" answers the last move of that position,
// and every "go" is written down with the position it would search.
struct OnePositionEngine {
  std::mutex mutex;
  std::string position;
  std::vector<std::string> searched;  // "<go line> on <position line>"

  // The hooks hold this object's address, so it must stay in place and outlive the workers that
  // call them.
  OnePositionEngine() {
    fakeEngine().reply = [this](const std::string& command) {
      // Commands come from the main thread and from workers, so position and searched are touched
      // only under the mutex.
      std::lock_guard lock(mutex);
      if (command.starts_with("position ")) position = command;
      if (command.starts_with("go")) searched.push_back(command + " on " + position);
      if (command != "legalmove" || position.empty()) return std::string();
      std::string line = position.substr(0, position.size() - 1);  // without the line feed
      // "position startpos moves d2d4\n" without its line feed ends in d2d4 after the last space,
      // and the reply is "d2d4 ". Without the closing space legalMoves would drop the move.
      return line.substr(line.rfind(' ') + 1) + " ";
    };
    fakeEngine().answer = [] { return std::string("bestmove g1f3"); };
  }
  std::vector<std::string> searchedCopy() {
    std::lock_guard lock(mutex);
    return searched;
  }
};

// The main thread asks for legal moves once the worker has come to its "bestMove 0", right before
// its "go"; the worker is held there until that legalMoves has returned, or for 300 ms when the
// legalMoves rightly waits for the worker. The legalMoves' position must not become the search's,
// also when it comes from the bridge of the next game screen while the old screen's worker is
// still starting.
TEST_F(UciTest, SearchRunsOnItsOwnPositionWhateverTheMainThreadAsksBeforeItsGo) {
  // First the searching bridge asks, then a second one. Both use the same fake library, so a
  // position must stay with its go across bridges too, not just within one.
  for (bool sameBridge : {true, false}) {
    fakeEngine().reset();
    OnePositionEngine engine;
    const auto mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool workerAtGo = false, legalMovesDone = false;
    fakeEngine().beforeCall = [&](const std::string& call) {
      // The main thread must not be held here, as it is the one that sets legalMovesDone.
      if (call != "bestMove 0" || std::this_thread::get_id() == mainThread) return;
      std::unique_lock lock(mutex);
      workerAtGo = true;
      changed.notify_all();
      // The limit is needed: when legalMoves itself waits for this worker, legalMovesDone cannot
      // be set until the worker goes on, and without a limit both would wait forever.
      changed.wait_for(lock, 300ms, [&] { return legalMovesDone; });
    };
    uci = Uci::create(fakeLibrary(), time.timing());
    auto asking = sameBridge ? uci : Uci::create(fakeLibrary(), time.timing());
    uci->search("startpos", {"e2e4"}, 6, 0);
    {
      // This scope releases the mutex before legalMoves is called. Held across that call, it would
      // keep the worker from leaving its wait while legalMoves may be waiting for the worker.
      std::unique_lock lock(mutex);
      ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return workerAtGo; }));
    }
    EXPECT_THAT(asking->legalMoves("startpos", {"d2d4"}), ElementsAre("d2d4")) << sameBridge;
    {
      std::lock_guard lock(mutex);
      legalMovesDone = true;
    }
    changed.notify_all();
    // The hooks refer to this round's mutex, condition variable and engine, so the worker has to
    // end before the round does.
    ASSERT_TRUE(eventually([&] { return uci->runningWorkers() == 0; }));
    EXPECT_TRUE(uci->bestMoveFound.load());
    EXPECT_THAT(engine.searchedCopy(), ElementsAre("go nodes 6 on position startpos moves e2e4\n")) << sameBridge;
  }
}

// Searches and legal-move lists from the main thread while earlier workers still send: every
// "go" searches its own position and every list is of the position asked about.
TEST_F(UciTest, PairsOfMainThreadAndWorkersNeverInterleave) {
  OnePositionEngine engine;
  makeUci();
  constexpr int rounds = 200;
  for (int i = 1; i <= rounds; ++i) {
    // Round i searches move "s<i>" with i nodes and then asks about "l<i>", so a go that ran on
    // another position shows up as a line whose two parts disagree.
    uci->search("startpos", {"s" + std::to_string(i)}, i, 0);
    ASSERT_THAT(uci->legalMoves("startpos", {"l" + std::to_string(i)}), ElementsAre("l" + std::to_string(i)));
  }
  ASSERT_TRUE(eventually([&] { return uci->runningWorkers() == 0; }));
  auto searched = engine.searchedCopy();
  ASSERT_EQ(searched.size(), size_t(rounds));
  for (const std::string& line : searched) {
    // "go nodes " has 9 characters. In "go nodes 17 on ..." the " on " is found at 11, and 11 - 9
    // = 2 characters give "17".
    std::string nodes = line.substr(std::string("go nodes ").size(), line.find(" on ") - 9);
    EXPECT_EQ(line, "go nodes " + nodes + " on position startpos moves s" + nodes + "\n");
  }
}

TEST_F(UciTest, WorkerKeepsTheBridgeAliveUntilItEnds) {
  std::atomic<bool> release{false};
  // An empty answer keeps the worker polling, so after the scope below has dropped its bridge only
  // the worker can be keeping the object alive.
  fakeEngine().answer = [&] { return release.load() ? std::string("bestmove g1f3") : std::string(); };
  std::weak_ptr<Uci> watch;
  {
    auto bridge = Uci::create(fakeLibrary(), time.timing());
    bridge->search("startpos", {}, 6, 0);
    watch = bridge;
  }
  EXPECT_FALSE(watch.expired());
  release = true;
  // Also keeps the local release alive until the worker, which reads it through the hook, is done.
  EXPECT_TRUE(eventually([&] { return watch.expired(); }));
}

TEST_F(UciTest, MissingLibraryIsReportedAndNothingStarts) {
  // A library with nothing but an error text acts as one that failed to load: init logs that text,
  // and the queries return without starting a worker.
  EngineLibrary missing;
  missing.error = "chessEngine library not loaded: test";
  uci = Uci::create(missing, time.timing());
  uci->init(false);
  EXPECT_EQ(uci->engineState(), EngineState::noLibrary);
  EXPECT_TRUE(platform::log::contains("chessEngine library not loaded: test"));
  EXPECT_TRUE(uci->legalMoves("startpos", {}).empty());
  EXPECT_EQ(uci->runningWorkers(), 0);
}

TEST_F(UciTest, EngineStateComesFromTheLibrary) {
  struct Row {
    const char* reply;
    EngineState state;
  } rows[] = {{"ready", EngineState::ready},
              {"starting", EngineState::starting},
              {"unavailable: no Stockfish found", EngineState::ownSearchOnly},
              {"", EngineState::unknown}};
  makeUci();
  for (const Row& row : rows) {
    fakeEngine().reply = [&](const std::string&) { return std::string(row.reply); };
    EXPECT_EQ(uci->engineState(), row.state) << row.reply;
  }
  // The last row's script still answers with an empty text, which gives an empty reason; otherwise
  // the reason is what follows "unavailable: ".
  EXPECT_EQ(uci->engineStateReason(), "");
  fakeEngine().reply = [&](const std::string&) { return std::string("unavailable: no Stockfish found"); };
  EXPECT_EQ(uci->engineStateReason(), "no Stockfish found");
}

TEST_F(UciTest, LastScoreIsReadStrictly) {
  struct Row {
    const char* reply;
    std::optional<int> score;
  } rows[] = {{"cp -42", -42}, {"cp 5998", 5998}, {"", std::nullopt}, {"cp ", std::nullopt},
              {"cp 12x", std::nullopt}, {"mate 3", std::nullopt}, {"cp 99999999999", std::nullopt}};
  makeUci();
  for (const Row& row : rows) {
    fakeEngine().reply = [&](const std::string& command) { return command == "lastscore" ? std::string(row.reply) : std::string(); };
    EXPECT_EQ(uci->lastScoreCp(), row.score) << row.reply;
  }
}

}  // namespace
}  // namespace engine
