// Lines of UCI text through the chessEngine library's three C functions, as the game and anyone
// else calling the library could send them: positions with random FENs and move lists,
// "legalmove", "go" with small budgets, "stop", options, and raw lines. Every reply must be
// NUL-terminated inside the caller's buffer, and no call may crash or hang.
//
// Stockfish is left out unless QUORVATH_ENGINE names an engine: the library then searches by
// itself, which keeps runs repeatable and fast.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" void uciInit();
extern "C" void uciCommand(const char* command, char* str, int len);
extern "C" int bestMove(int action, char* str, int len);

namespace {

const char* const words[] = {"position", "fen", "startpos", "moves", "go", "nodes", "movetime", "depth",
                             "wtime", "btime", "winc", "binc", "movestogo", "infinite", "stop", "legalmove",
                             "isready", "uci", "ucinewgame", "setoption", "name", "value", "Threads",
                             "Skill Level", "UCI_Chess960", "Ponder", "true", "false", "enginestate", "-",
                             "w", "b", "KQkq", "e2e4", "e7e8q", "e1g1", "e1h1", "0", "1", "-1",
                             "2147483647", "9223372036854775807", "99999999999999999999"};

const char* const boards[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                              "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                              "QQQQQQQ1/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQk w - - 0 1",
                              "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
                              "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1",
                              "4k3/1P6/8/8/8/8/K7/8 w - - 0 1"};

// A FEN board of random pieces, ranks well formed most of the time.
std::string randomFen(FuzzedDataProvider& data) {
  static const char pieces[] = "PNBRQKpnbrqk";
  std::string fen;
  for (int rank = 0; rank < 8; ++rank) {
    if (rank) fen += '/';
    for (int file = 0; file < 8;) {
      if (data.ConsumeBool()) {
        int empty = data.ConsumeIntegralInRange(1, 8 - file);
        fen += char('0' + empty);
        file += empty;
      } else {
        fen += pieces[data.ConsumeIntegralInRange<size_t>(0, 11)];
        ++file;
      }
    }
  }
  fen += data.ConsumeBool() ? " w " : " b ";
  fen += data.ConsumeBool() ? "KQkq" : data.ConsumeRandomLengthString(6);
  fen += " - " + std::to_string(data.ConsumeIntegral<int>()) + " " + std::to_string(data.ConsumeIntegral<int>());
  return fen;
}

std::string randomMoves(FuzzedDataProvider& data) {
  std::string moves;
  for (int n = data.ConsumeIntegralInRange(0, 12); n > 0; --n) {
    moves += ' ';
    moves += char('a' + data.ConsumeIntegralInRange(0, 7));
    moves += char('1' + data.ConsumeIntegralInRange(0, 7));
    moves += char('a' + data.ConsumeIntegralInRange(0, 7));
    moves += char('1' + data.ConsumeIntegralInRange(0, 7));
    if (data.ConsumeIntegralInRange(0, 7) == 0) moves += "qrbnQx"[data.ConsumeIntegralInRange(0, 5)];
  }
  return moves;
}

std::string randomLine(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 9)) {
    case 0: return "position fen " + std::string(data.PickValueInArray(boards)) + (data.ConsumeBool() ? " moves" + randomMoves(data) : "");
    case 1: return "position fen " + randomFen(data) + (data.ConsumeBool() ? " moves" + randomMoves(data) : "");
    case 2: return "position startpos moves" + randomMoves(data);
    case 3: return "legalmove";
    case 4: return "go nodes " + std::to_string(data.ConsumeIntegralInRange(0, 3000));
    case 5: return "stop";
    case 6: {
      std::string line;
      for (int n = data.ConsumeIntegralInRange(1, 8); n > 0; --n) line += std::string(data.PickValueInArray(words)) + " ";
      return line;
    }
    case 7: return "setoption name " + std::string(data.PickValueInArray(words)) + " value " + data.ConsumeRandomLengthString(12);
    case 8: return "go " + data.ConsumeRandomLengthString(40);
    default: return data.ConsumeRandomLengthString(200);
  }
}

// Calls uciCommand with a heap buffer of exactly `len` bytes, so that a write past it is caught.
void send(const std::string& line, int len) {
  std::vector<char> reply(size_t(len > 0 ? len : 0));
  uciCommand(line.c_str(), len > 0 ? reply.data() : nullptr, len);
  if (len > 0 && std::memchr(reply.data(), '\0', reply.size()) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QUORVATH_ENGINE", "/nonexistent/stockfish", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  uciInit();
  // The library's own searches take most of the time (at least 2000 nodes each): two an input.
  int searchesLeft = 2;
  for (int lines = 0; lines < 16 && data.remaining_bytes() > 0; ++lines) {
    int len = data.ConsumeBool() ? 1000 : data.ConsumeIntegralInRange(0, 1100);
    std::string line = randomLine(data);
    if (line.starts_with("go") && searchesLeft-- <= 0) line = "legalmove";
    send(line, len);
    if (data.ConsumeBool()) {
      char answer[100];
      bestMove(data.ConsumeIntegralInRange(0, 2), answer, int(sizeof answer));
    }
  }
  send("stop", 1000);
  return 0;
}
