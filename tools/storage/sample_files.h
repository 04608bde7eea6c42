// Saved matches and histories like the game writes, for the fuzzer's seeds and the kill test.
#pragma once

#include "core/game_records.h"
#include "storage/one_record.h"

namespace storage_tools {

// A match of `moveCount` moves whose every field depends on `serial`, so that a file can be told
// apart from the saves before and after it.
inline core::AllGameData sampleMatch(int serial, int moveCount) {
  core::AllGameData g;
  const char* texts[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b7b8q", "e1g1"};
  for (int i = 0; i < moveCount; ++i) {
    core::MoveInfo m(texts[(i + serial) % 8], i % 32, (i + serial) % 5 == 0 ? (i * 7) % 32 : -1, i % 8 == 6,
                     (i + serial) % 13, i % 50);
    m.enPassant = i % 11 == 3;
    g.moves.push_back(m);
  }
  g.redoMoves.assign(g.moves.begin(), g.moves.begin() + std::min(moveCount, 4));
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r) {
      g.board[c][r] = (c + r + serial) % 13;
      g.startingChessboard[c][r] = (c * r) % 13;
    }
  g.player = serial % 2 == 0;
  g.fiftyCounter = serial;
  g.inizio = platform::DateTime::fromTicks(638'400'000'000'000'000 + serial);
  g.startOfTurn = g.inizio + platform::TimeSpan::fromSeconds(serial % 600);
  g.whiteHourGlass = platform::TimeSpan::fromSeconds(300 - serial % 300);
  g.blackHourGlass = platform::TimeSpan::fromSeconds(900);
  g.initialDuration = platform::TimeSpan::fromTicks(serial * 10'000'019LL);
  g.playerMoves = {moveCount / 2, moveCount - moveCount / 2};
  g.deadPawnsCount = {{{serial % 8, 1, 0, 0, 0}, {0, 0, 1, serial % 2, 0}}};
  g.startpos = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  if (serial % 3 == 0) g.cellCheck = std::pair{4, serial % 8};
  g.extraFeatures = {true, true, false, true, serial % 4 == 0, serial % 2 == 1, serial % 3};
  g.level = 1 + serial % 20;
  return g;
}

inline storage::History sampleHistory(int rows) {
  storage::History h;
  for (int i = 0; i < rows; ++i)
    h.push_back({platform::DateTime::fromCivil({2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0}),
                 platform::TimeSpan::fromSeconds(60 + 37 * i), static_cast<uint8_t>(1 + i % 20), static_cast<uint8_t>(i % 3)});
  return h;
}

}  // namespace storage_tools
