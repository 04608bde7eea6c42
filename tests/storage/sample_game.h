// A saved match with every field away from its default, for round trips and damaged copies.
#pragma once

#include <gtest/gtest.h>

#include "core/game_records.h"
#include "core/game_store.h"

namespace storage_tests {

inline core::AllGameData sampleGame(int moveCount = 3) {
  core::AllGameData g;
  g.player = true;
  g.threeDim = false;
  g.whiteView = false;
  g.inizio = platform::DateTime::fromTicks(638'412'345'678'901'237);  // odd ticks: no rounding hides
  g.changingScreen = true;
  g.promoteChoice = true;
  g.boardButtonsChoice = true;
  g.settingsView = true;
  g.editMode = true;
  g.checksToCheck = true;
  g.matchFinished = true;
  g.matchDraw = true;
  g.isMatchAltered = true;
  g.fiftyCounter = 37;
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r) {
      g.startingChessboard[c][r] = (c * 8 + r) % 13;
      g.board[c][r] = (c * 3 + r * 5) % 13;
      if (g.board[c][r] >= core::reBianco) g.board[c][r] -= 2;  // a match has one king a side
    }
  g.board[4][0] = core::reBianco;
  g.board[4][7] = core::reNero;
  g.playerMoves = {41, 42};
  g.startOfTurn = platform::DateTime::fromTicks(638'412'345'999'999'999);
  g.whiteHourGlass = platform::TimeSpan::fromTicks(1'234'567'891);
  g.blackHourGlass = platform::TimeSpan::fromTicks(1);
  g.initialDuration = platform::TimeSpan::fromTicks(987'654'321'012'345);
  g.startpos = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
  const char* texts[] = {"e2e4", "e7e8q", "h7h8n", "a1h8"};
  for (int i = 0; i < moveCount; ++i) {
    core::MoveInfo m(texts[i % 4], i % 32, (i * 7) % 32 - 1, i % 2 == 1, i % 13, i % 50);
    m.enPassant = i % 3 == 0;
    m.cattEnPass = i % 3 == 0 ? 2 : 0;
    m.ID3 = i % 3 == 0 ? 17 : -1;
    g.moves.push_back(m);
  }
  g.redoMoves = {core::MoveInfo("g1f3", 6, -1, false, 0, 12)};
  g.deadPawnsCount = {{{1, 2, 0, 1, 0}, {8, 0, 2, 0, 1}}};
  g.cellCheck = std::pair{4, 7};
  g.extraFeatures = {true, false, true, false, true, true, 2};
  g.level = 17;
  return g;
}

// A finished match against the computer: the person white, the computer black, 65 s played
// since the period began after 600 s before it.
inline core::FinishedMatch againstComputer(int level, bool toMove, bool draw) {
  core::FinishedMatch m;
  m.extraFeatures.isCpuPlaying = true;
  m.extraFeatures.userColor = core::bianco;
  m.extraFeatures.cpuColor = core::nero;
  m.player = toMove;
  m.matchDraw = draw;
  m.level = level;
  m.inizio = platform::DateTime::fromCivil({2021, 3, 7, 9, 5, 0});
  m.lastMoveTime = m.inizio + platform::TimeSpan::fromSeconds(65);
  m.initialDuration = platform::TimeSpan::fromSeconds(600);
  return m;
}

// Every field, so that a field the codec forgets fails here rather than comparing equal
// because both sides dropped it.
inline void expectSameGame(const core::AllGameData& a, const core::AllGameData& b) {
  // Expectations rather than assertions, so one run reports all the fields that differ. A new
  // field needs a line here and a value other than its default in sampleGame().
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.threeDim, b.threeDim);
  EXPECT_EQ(a.whiteView, b.whiteView);
  EXPECT_EQ(a.inizio, b.inizio);
  EXPECT_EQ(a.changingScreen, b.changingScreen);
  EXPECT_EQ(a.promoteChoice, b.promoteChoice);
  EXPECT_EQ(a.boardButtonsChoice, b.boardButtonsChoice);
  EXPECT_EQ(a.settingsView, b.settingsView);
  EXPECT_EQ(a.editMode, b.editMode);
  EXPECT_EQ(a.checksToCheck, b.checksToCheck);
  EXPECT_EQ(a.matchFinished, b.matchFinished);
  EXPECT_EQ(a.matchDraw, b.matchDraw);
  EXPECT_EQ(a.isMatchAltered, b.isMatchAltered);
  EXPECT_EQ(a.fiftyCounter, b.fiftyCounter);
  EXPECT_EQ(a.startingChessboard, b.startingChessboard);
  EXPECT_EQ(a.playerMoves, b.playerMoves);
  EXPECT_EQ(a.startOfTurn, b.startOfTurn);
  EXPECT_EQ(a.whiteHourGlass, b.whiteHourGlass);
  EXPECT_EQ(a.blackHourGlass, b.blackHourGlass);
  EXPECT_EQ(a.initialDuration, b.initialDuration);
  EXPECT_EQ(a.startpos, b.startpos);
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_EQ(a.redoMoves, b.redoMoves);
  EXPECT_EQ(a.deadPawnsCount, b.deadPawnsCount);
  EXPECT_EQ(a.board, b.board);
  EXPECT_EQ(a.cellCheck, b.cellCheck);
  EXPECT_EQ(a.extraFeatures, b.extraFeatures);
  EXPECT_EQ(a.level, b.level);
}

}  // namespace storage_tests
