// The real chessEngine library through its three C functions and the bridge, with Stockfish
// where the machine has it.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/fake_engine_library.h"
#include "engine/library/stockfish_process.h"
#include "engine/uci.h"
#include "support/child_processes.h"
#include "platform/log.h"
#include "settings/features.h"

namespace engine {
namespace {

using engine::fakes::eventually;
using settings::features;
using ::testing::Contains;
using ::testing::Not;

bool haveStockfish() { return access("/usr/games/stockfish", X_OK) == 0 || std::system("command -v stockfish >/dev/null 2>&1") == 0; }

using testing_support::stockfishChildren;

class ChessEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    features::resetToInitialValues();
    features::level = 1;
    features::minTime = features::maxTime = 0;
    ASSERT_TRUE(chessEngineLibrary().loaded()) << chessEngineLibrary().error;
  }
  void TearDown() override {
    if (uci) {
      EXPECT_TRUE(eventually([&] { return uci->runningWorkers() == 0; }));
    }
  }
  // Starts the engine and waits for the start sequence.
  void start(bool chess960 = false) {
    uci = Uci::create();
    uci->init(false, {.chess960 = chess960, .skillLevel = features::skillLevelForLevel(features::level)});
    ASSERT_TRUE(eventually([&] { return uci->uciReady.load(std::memory_order_acquire); }));
  }
  // Searches and returns the move, after checking it is one of the position's legal moves.
  std::string searchLegal(const std::string& fen, const std::vector<std::string>& moves, int nodes, int time = 0,
                          SearchKind kind = SearchKind::move) {
    auto legal = uci->legalMoves(fen, moves);
    uci->search(fen, moves, nodes, time, {}, kind);
    EXPECT_TRUE(eventually([&] { return uci->bestMoveFound.load(std::memory_order_acquire); })) << fen;
    std::string move = uci->bestMoveStr();
    EXPECT_THAT(legal, Contains(move)) << fen;
    uci->bestMoveFound.store(false);
    uci->searchStarted.store(false);
    return move;
  }

  std::shared_ptr<Uci> uci;
};

const std::string startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(ChessEngine, LegalMovesWriteCastlingInTheModesNotation) {
  struct Row {
    bool chess960;
    const char* fen;
    const char* present;
    const char* absent;
  } rows[] = {
      {false, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "e1h1"},
      {false, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "e8a8"},
      {true, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", "e1g1"},
      {true, "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRK1 w KQkq - 0 1", "g1h1", "g1c1"},
      // King b1, rook a1: castling long puts the king on c1 and the rook on d1.
      {true, "1k6/8/8/8/8/8/8/RK6 w Q - 0 1", "b1a1", "b1c1x"},
  };
  start();
  for (const Row& row : rows) {
    uci->setOption("UCI_Chess960", row.chess960 ? "true" : "false");
    auto moves = uci->legalMoves(row.fen, {});
    EXPECT_THAT(moves, Contains(row.present)) << row.fen;
    EXPECT_THAT(moves, Not(Contains(row.absent))) << row.fen;
  }
}

TEST_F(ChessEngine, PositionMovesAreCheckedAndAnIllegalOneKeepsThePositionBeforeIt) {
  start();
  auto expected = uci->legalMoves("startpos", {"e2e4", "e7e5"});
  EXPECT_EQ(uci->legalMoves("startpos", {"e2e4", "e7e5", "e1e3", "g1f3"}), expected);
  // Both castling forms are understood when they name no other move.
  auto afterCastling = uci->legalMoves("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1h1"});
  EXPECT_EQ(afterCastling, uci->legalMoves("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1"}));
  EXPECT_THAT(afterCastling, Contains("e8c8"));
}

// Every move reaches the game, however crowded the board: the most a game can give (218, more
// than the 1000 characters hold) and a set-up board with more moves than a list of 256.
TEST_F(ChessEngine, EveryLegalMoveReachesTheGame) {
  const std::string crowded = "QQQQQQQ1/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQk w - - 0 1";
  struct Row {
    std::string fen;
    std::vector<std::string> moves;
    size_t count;
  } rows[] = {{startFen, {}, 20},
              {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", {}, 218},
              {crowded, {}, 273},
              {crowded, {"a1b2"}, 0}};  // mate: the move was taken, not refused
  setenv("QUORVATH_ENGINE", "/nonexistent/stockfish", 1);
  start();
  for (const Row& row : rows) {
    auto legal = uci->legalMoves(row.fen, row.moves);
    EXPECT_EQ(legal.size(), row.count) << row.fen;
    EXPECT_EQ(std::set<std::string>(legal.begin(), legal.end()).size(), legal.size()) << row.fen;
  }
  searchLegal(crowded, {}, 20000);
  unsetenv("QUORVATH_ENGINE");
}

TEST_F(ChessEngine, ReplyThatDoesNotFitIsCutBetweenMovesAndTerminated) {
  const EngineLibrary& library = chessEngineLibrary();
  start();
  uci->setPosition("startpos", {});
  char small[12];
  std::fill(std::begin(small), std::end(small), 'x');
  library.uciCommand("legalmove", small, 11);
  EXPECT_STREQ(small, "a2a3 a2a4 ");
  EXPECT_EQ(small[11], 'x');
  library.uciCommand("legalmove", small, 1);
  EXPECT_STREQ(small, "");
}

TEST_F(ChessEngine, StockfishSearchesAtTheLowestAndTheTenthLevelBudgets) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  start();
  EXPECT_EQ(uci->engineState(), EngineState::ready);
  searchLegal(startFen, {}, 6);
  searchLegal(startFen, {"e2e4", "c7c5", "g1f3"}, 7240);
}

// Openings, middle games with tactics, endings, a promotion, both sides to move.
const char* const hintPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "rnbqkbnr/ppp2ppp/4p3/3pP3/3P4/8/PPP2PPP/RNBQKBNR b KQkq - 0 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R b KQ - 0 9",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "1K6/1P1k4/8/8/8/8/r7/2R5 w - - 0 1",
    "8/8/8/8/4k3/8/4P3/4K3 w - - 0 1",
    "8/8/4k3/8/2R5/5K2/3r4/8 b - - 0 40",
    "8/P7/8/8/8/k7/8/K7 w - - 0 1",
    "8/8/8/4k3/8/8/8/R3K3 w - - 0 1",
};

// A Stockfish of its own, at full strength on one thread, each search from a cleared state.
class ReferenceStockfish {
 public:
  ReferenceStockfish() {
    std::string error;
    process_ = chess::StockfishProcess::start(chess::findStockfish(), &error);
    EXPECT_TRUE(process_) << error;
    if (!process_) return;
    process_->send("uci");
    EXPECT_TRUE(eventually([&] { return process_->uciOk(); }));
    process_->send("setoption name Threads value 1");
  }
  std::string bestMove(const std::string& fen, int nodes) {
    if (!process_) return {};
    process_->send("ucinewgame");
    process_->send("position fen " + fen);
    process_->send("go nodes " + std::to_string(nodes));
    std::optional<std::string> line;
    EXPECT_TRUE(eventually([&] { return (line = process_->takeBestMove()).has_value(); })) << fen;
    return line ? moveOfBestMoveMessage(*line) : std::string();
  }

 private:
  std::unique_ptr<chess::StockfishProcess> process_;
};

// A hint is the best move of its budget at full strength, whatever the level plays: at levels
// 1 and 5 its budget is the level's own, at 10 one of its own.
TEST_F(ChessEngine, HintsAreFullStrengthSearchesOfTheHintBudgetAtEveryLevel) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  ReferenceStockfish reference;
  for (int level : {1, 5, 10}) {
    features::level = level;
    start();
    const int nodes = features::hintNodesForLevel(level);
    int agreeing = 0;
    for (const char* fen : hintPositions) {
      uci->uciCommand("ucinewgame");
      std::string hint = searchLegal(fen, {}, nodes, 0, SearchKind::hint);
      std::string expected = reference.bestMove(fen, nodes);
      EXPECT_EQ(hint, expected) << "level " << level << ", " << fen;
      agreeing += hint == expected;
    }
    EXPECT_EQ(agreeing, std::size(hintPositions)) << "level " << level;
  }
}

TEST_F(ChessEngine, StopMakesTheAnswerOfALongSearchArrive) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  start();
  auto legal = uci->legalMoves("startpos", {});
  uci->search("startpos", {}, 0, 0);  // "go": no limit
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(uci->bestMoveFound.load());
  uci->uciCommand("stop");
  ASSERT_TRUE(eventually([&] { return uci->bestMoveFound.load(std::memory_order_acquire); }));
  EXPECT_THAT(legal, Contains(uci->bestMoveStr()));
}

TEST_F(ChessEngine, SecondGoDuringASearchIsAnsweredToo) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  start();
  uci->uciCommand("go infinite");
  searchLegal(startFen, {"d2d4"}, 500);
  EXPECT_EQ(uci->engineState(), EngineState::ready);
}

TEST_F(ChessEngine, KilledStockfishIsRestarted) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  start();
  auto children = stockfishChildren();
  ASSERT_EQ(children.size(), 1u);
  kill(children[0], SIGKILL);
  ASSERT_TRUE(eventually([&] { return stockfishChildren() != children; }));
  searchLegal(startFen, {"e2e4"}, 100);
  auto now = stockfishChildren();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], children[0]);
}

TEST_F(ChessEngine, ReinitStartsAFreshStockfish) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  start();
  auto first = stockfishChildren();
  start();
  auto second = stockfishChildren();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first, second);
}

// Positions Stockfish 15.1 crashes on or cannot take: each still gets a legal answer and leaves
// Stockfish running.
TEST_F(ChessEngine, PositionsStockfishCannotTakeStillGetALegalMove) {
  if (!haveStockfish()) GTEST_SKIP() << "no Stockfish on this machine";
  start();
  const char* fens[] = {
      "4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",          // castling rights without their rooks
      "4k3/8/8/8/8/8/4r3/4K3 b - - 0 1",            // side not to move in check
      "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",             // pawn on the last rank
      "8/8/8/8/8/8/2q5/4K3 w - - 0 1",              // no black king
      "4k3/8/8/8/8/8/8/K3K3 w - - 0 1",             // two white kings
      // More pieces than a side can have: Stockfish crashes on them.
      "rnbqkbnr/pppppppp/nnnnnnnn/8/8/NNNNNNNN/PPPPPPPP/RNBQKBNR w - - 0 1",
      "rnbqkbnr/pppppppp/pppppppp/8/8/PPPPPPPP/PPPPPPPP/RNBQKBNR w - - 0 1",
      "rnbqkbnr/pppppppp/3qq3/8/8/3QQ3/PPPPPPPP/RNBQKBNR w - - 0 1",
  };
  auto before = stockfishChildren();
  for (const char* fen : fens) searchLegal(fen, {}, 200);
  EXPECT_EQ(uci->engineState(), EngineState::ready);
  EXPECT_EQ(stockfishChildren(), before);
}

TEST_F(ChessEngine, WithoutStockfishTheLibraryPlaysByItself) {
  setenv("QUORVATH_ENGINE", "/nonexistent/stockfish", 1);
  start();
  EXPECT_EQ(uci->engineState(), EngineState::ownSearchOnly);
  EXPECT_THAT(uci->engineStateReason(), ::testing::HasSubstr("no Stockfish"));
  searchLegal(startFen, {}, 6);
  // Mate in one is found: Qh5xf7.
  EXPECT_EQ(searchLegal("r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1", {}, 2000), "h5f7");
  unsetenv("QUORVATH_ENGINE");
}

TEST_F(ChessEngine, StockfishThatKeepsDyingGivesWayToTheOwnSearch) {
  setenv("QUORVATH_ENGINE", "/bin/false", 1);
  start();
  ::testing::internal::CaptureStderr();
  searchLegal(startFen, {"e2e4"}, 100);
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, ::testing::HasSubstr("searching by itself"));
  EXPECT_EQ(uci->engineState(), EngineState::ownSearchOnly);
  unsetenv("QUORVATH_ENGINE");
}


namespace standin {

const EngineLibrary& library = chessEngineLibrary();

std::string command(const std::string& line) {
  char reply[1000];
  library.uciCommand(line.c_str(), reply, sizeof reply);
  return reply;
}

std::optional<std::string> answer() {
  char reply[100];
  return library.bestMove(1, reply, sizeof reply) ? std::optional<std::string>(reply) : std::nullopt;
}

// The library over the stand-in engine of stockfish_stand_in.sh, which writes what it hears.
class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    heard = std::filesystem::temp_directory_path() / ("qv-stand-in-" + std::to_string(getpid()));
    std::filesystem::remove(heard);
    setenv("QUORVATH_ENGINE", QUORVATH_STOCKFISH_STAND_IN, 1);
    setenv("QUORVATH_STAND_IN_LOG", heard.c_str(), 1);
    library.uciInit();
    command("uci");
    ASSERT_TRUE(eventually([] { return command("isready") == "readyok"; }));
  }
  void TearDown() override {
    library.uciInit();  // ends the stand-in
    unsetenv("QUORVATH_ENGINE");
    std::filesystem::remove(heard);
  }
  std::vector<std::string> heardLines() {
    std::ifstream in(heard);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Starts a search and waits for its final line.
  std::string search(const std::string& go) {
    library.bestMove(0, nullptr, 0);
    command(go);
    std::optional<std::string> line;
    EXPECT_TRUE(eventually([&] { return (line = answer()).has_value(); })) << go;
    return line.value_or("");
  }
  std::filesystem::path heard;
};

TEST_F(StandIn, NumbersAndOptionsAreBoundedBeforeTheEngineHearsThem) {
  command("position startpos");
  command("setoption name Threads value 1024");
  EXPECT_EQ(search("go movetime 2000000000000000"), "bestmove e2e4");
  EXPECT_EQ(search("go nodes abc"), "bestmove e2e4");
  EXPECT_EQ(search("go depth 99999 wtime -1"), "bestmove e2e4");
  auto lines = heardLines();
  const std::string threads = "setoption name Threads value " + std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_THAT(lines, Contains(threads));
  EXPECT_THAT(lines, Contains("go movetime 86400000"));
  EXPECT_THAT(lines, Contains("go nodes 100000"));
  EXPECT_THAT(lines, Contains("go depth 100"));
  EXPECT_THAT(lines, Not(Contains("setoption name Threads value 1024")));
}

std::vector<std::string> optionLines(const std::vector<std::string>& lines) {
  std::vector<std::string> options;
  std::ranges::copy_if(lines, std::back_inserter(options), [](const std::string& l) { return l.starts_with("setoption "); });
  return options;
}

// The bridge's start sequence twice over, a changed skill, two searches: every value reaches the
// engine once (a repeated "Threads" would make Stockfish build its threads again).
TEST_F(StandIn, EachOptionReachesTheEngineOnceAndAgainOnlyWhenItChanges) {
  for (int round = 0; round < 2; ++round)
    for (const char* line : {"setoption name UCI_Chess960 value false", "setoption name Ponder value false",
                             "setoption name Threads value 1", "setoption name Skill Level value 0"})
      command(line);
  command("setoption name skill level value 5");
  command("position startpos");
  EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
  EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
  command("setoption name Skill Level value 5");
  command("setoption name Skill Level value 0");
  EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
  EXPECT_EQ(optionLines(heardLines()),
            (std::vector<std::string>{"setoption name UCI_Chess960 value false", "setoption name Ponder value false",
                                      "setoption name Threads value 1", "setoption name Skill Level value 20",
                                      "setoption name Skill Level value 0", "setoption name Skill Level value 5",
                                      "setoption name MultiPV value 1", "setoption name Skill Level value 0"}));
}

// An engine that died knows nothing: the one started in its place hears every option again.
TEST_F(StandIn, RestartedEngineHearsEveryOptionAgain) {
  command("setoption name UCI_Chess960 value true");
  command("setoption name Skill Level value 3");
  command("position startpos");
  EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
  auto children = stockfishChildren();
  ASSERT_EQ(children.size(), 1u);
  kill(children[0], SIGKILL);
  ASSERT_TRUE(eventually([] { return command("enginestate").starts_with("unavailable"); }));
  command("setoption name Threads value 1");  // unchanged: nothing to send, and nobody to send it to
  EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
  auto lines = heardLines();
  auto restart = std::find(std::find(lines.begin(), lines.end(), "uci") + 1, lines.end(), "uci");
  ASSERT_NE(restart, lines.end());
  EXPECT_EQ(optionLines({restart, lines.end()}),
            (std::vector<std::string>{"setoption name UCI_Chess960 value true", "setoption name Ponder value false",
                                      "setoption name Threads value 1", "setoption name Skill Level value 3",
                                      "setoption name MultiPV value 1"}));
}

// An engine started ahead (before the window opens) is the one the next start takes over, as long
// as it has heard nothing but its options; one that has played is replaced.
TEST_F(StandIn, EngineStartedAheadIsTakenOverUntilItHasPlayed) {
  ASSERT_NE(library.uciStartAhead, nullptr);
  for (bool played : {false, true}) {
    setenv("QUORVATH_ENGINE", "/nonexistent/stockfish", 1);
    library.uciInit();
    ASSERT_TRUE(stockfishChildren().empty());
    setenv("QUORVATH_ENGINE", QUORVATH_STOCKFISH_STAND_IN, 1);
    library.uciStartAhead();
    library.uciStartAhead();  // one is running: nothing more
    auto ahead = stockfishChildren();
    ASSERT_EQ(ahead.size(), 1u);
    if (played) {
      command("position startpos");
      EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
    }
    library.uciInit();
    command("uci");
    command("setoption name Skill Level value 0");
    ASSERT_TRUE(eventually([] { return command("isready") == "readyok"; }));
    auto started = stockfishChildren();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started == ahead, !played);
    command("position startpos");
    EXPECT_EQ(search("go nodes 10"), "bestmove e2e4");
  }
}

// The stand-in hangs on "go nodes 1" and ignores "stop". A second "go" returns at once, every call
// after it too, and its search is answered once the library has given up on the hung engine
// (2 s) and started a fresh one.
TEST_F(StandIn, EngineThatIgnoresStopHoldsUpNoCall) {
  command("position startpos");
  library.bestMove(0, nullptr, 0);
  command("go nodes 1");
  ::testing::internal::CaptureStderr();
  library.bestMove(0, nullptr, 0);
  command("go nodes 7");
  EXPECT_EQ(command("legalmove").size(), 20u * 5);
  EXPECT_EQ(answer(), std::nullopt);
  // Both calls came back before the library gave up on the hung engine.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(eventually([&] { return std::ranges::count(heardLines(), "stop") == 1; }));
  std::optional<std::string> line;
  ASSERT_TRUE(eventually([&] { return (line = answer()).has_value(); }));
  EXPECT_EQ(*line, "bestmove e2e4");
  // The new search went to a fresh engine, not to the hung one.
  auto lines = heardLines();
  EXPECT_EQ(std::ranges::count(lines, "uci"), 2);
  EXPECT_EQ(std::ranges::count(lines, "go nodes 7"), 1);
  EXPECT_EQ(lines.back(), "go nodes 7");
}

// A board Stockfish cannot take, searched while the engine hangs in a search: the library answers
// at once, and the next search still waits until the hung one is over (a second go during a
// search deadlocks Stockfish).
TEST_F(StandIn, LibrarySearchDuringAHungSearchKeepsTheEngineWaiting) {
  command("position startpos");
  library.bestMove(0, nullptr, 0);
  command("go nodes 1");
  command("position fen 4k3/8/8/8/8/8/8/K3K3 w - - 0 1");
  std::string own = search("go nodes 5");
  EXPECT_TRUE(own.starts_with("bestmove ")) << own;
  command("position startpos");
  EXPECT_EQ(search("go nodes 7"), "bestmove e2e4");
  auto lines = heardLines();
  auto restart = std::find(std::find(lines.begin(), lines.end(), "uci") + 1, lines.end(), "uci");
  EXPECT_EQ(std::find(lines.begin(), restart, "go nodes 7"), restart) << "sent to the hung engine";
}

}  // namespace standin

}  // namespace
}  // namespace engine
